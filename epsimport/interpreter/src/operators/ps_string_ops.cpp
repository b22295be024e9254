/*
 * Creates strings, searches them and reads single objects from a string or file. The searches work
 * on text copies and push new strings, whereas token returns the unread part of its string as a
 * view of the source. For token, a static pointer names the current source, the scanner fetches
 * characters through read_token_char, and read_object assembles nested procedures from the scanned
 * tokens. Results are built before the operands are popped, so an error found while building them
 * leaves the operands on the stack.
 */
#include "ps_string_ops.h"

#include <vector>

#include "ps_execute.h"
#include "ps_file.h"
#include "ps_op_util.h"
#include "ps_operand_values.h"

using namespace ps_ops;

PS_Item* PS_Function_string(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    int32_t n = PS_Peek_Oper_Stack(env, 1)->value.integer;
    // A length of 0 is allowed and gives an empty string.
    if (n < 0) return PS_Raise_Error(env, "rangecheck");
    if (n > PS_Max_String_Length) return PS_Raise_Error(env, "limitcheck");
    PS_Item* string = PS_Create_Sized_String_Item(env, n);
    if (string == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, string);
}

PS_Item* PS_Pop_String_Operand(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}

namespace {

PS_Item* new_text(PS_Environment* env, const LIB_String& text) {
    // Empty parts are common in searches, for instance when a match touches an end of the text,
    // and they are made by size rather than from the text.
    return text.IsEmpty() ? PS_Create_Sized_String_Item(env, 0) : PS_Create_String_Item(env, text);
}

// search (anchored or not): the results are new strings holding copies of the parts.
PS_Item* search(PS_Environment* env, bool anchored) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_STRING)) return error;
    PS_Item* seek = PS_Peek_Oper_Stack(env, 1);
    PS_Item* string = PS_Peek_Oper_Stack(env, 2);
    if (!readable(seek) || !readable(string)) return PS_Raise_Error(env, "invalidaccess");
    LIB_String text = PS_Item_To_Text(string);
    LIB_String pattern = PS_Item_To_Text(seek);
    uint32_t at = text.Find(pattern);
    // Find counts from 1 and returns 0 for no match, so position 1 is the only one an anchored
    // search accepts.
    bool found = at != 0 && (!anchored || at == 1);
    std::vector<PS_Item*> results;
    if (found) {
        // In "abcd" with pattern "bc", at is 2 and after is 4. The part behind is 1 character,
        // "d", and the part before is "a". A match at the very end leaves a length of 0.
        uint32_t after = at + pattern.Length();
        results.push_back(new_text(env, LIB_String_Mid(text, after, text.Length() - after + 1)));
        results.push_back(new_text(env, pattern));
        if (!anchored) results.push_back(new_text(env, LIB_String_Mid(text, 1, at - 1)));
    } else {
        results.push_back(new_text(env, text));
    }
    results.push_back(PS_Create_Boolean_Item(env, found ? 1 : 0));
    for (PS_Item* item : results) {
        // One failed creation cancels the whole result: everything made so far is freed, since
        // nothing has been pushed yet.
        if (item != nullptr) continue;
        for (PS_Item*& made : results) PS_Free_Item(env, &made);
        return PS_Raise_Error(env, "VMerror");
    }
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    // The vector is in push order: rest, match, the part before it for a plain search, and the
    // flag on top.
    for (PS_Item* item : results) push_result(env, item);
    return nullptr;
}

// The source that token reads: a window of string bytes, or a file object.
struct Token_Source {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint32_t next = 0;  // index of the next byte to read
    PS_Item* file = nullptr;
};

// The scanner's callback receives only the environment, so the source reaches it through this
// pointer. It must be set before read_token_char is called, which uses it without a check.
Token_Source* token_source = nullptr;

int read_token_char(PS_Environment* env) {
    Token_Source* s = token_source;
    if (s->file != nullptr) return PS_Read_File_Char(env, s->file);
    if (s->bytes == nullptr || s->next >= s->length) {
        s->next = s->length + 1;  // past the end: nothing was read
        return PS_END_OF_INPUT;
    }
    // After this, next is one past the character just returned; the calculation of the remaining
    // string in token depends on that.
    return PS_Map_Plain_Byte(s->bytes[s->next++]);
}

bool white(int c) {
    // End of input is excluded before the narrowing cast, which would turn it into an ordinary
    // byte value and keep a skipping loop running.
    return c != PS_END_OF_INPUT && static_cast<signed char>(static_cast<uint8_t>(c)) <= 32;
}

bool is_close(const PS_Item* token) {
    return token != nullptr && token->type == PS_TYPE_OpCode && token->callback == nullptr &&
           token->value.opcode == 129;
}

// Frees only a token that nobody holds a reference to, and clears the caller's pointer in either
// case.
void dispose(PS_Environment* env, PS_Item*& token) {
    if (token != nullptr && token->ref_count == 0) PS_Free_Item(env, &token);
    token = nullptr;
}

// The value none means the input ended before an object began, unterminated that it ended inside a
// procedure, and memory that a procedure array could not be created.
enum class Scan { token, none, unterminated, memory };

// Reads one object: a procedure is read to its closing brace and built. *delimited
// tells whether the object ended on its own closing character (string, hexadecimal
// string, bracket, brace), after which the following character is not consumed.
Scan read_object(PS_Environment* env, int* c, PS_Item** object, bool* delimited) {
    *object = nullptr;
    // The innermost procedure is at the back. For { 1 { 2 } 3 }, the closed inner array is
    // appended to the outer body like any other token, and the outer array is returned once the
    // list is empty.
    std::vector<std::vector<PS_Item*>> open;  // the bodies of unfinished procedures
    // Releases the collected items but leaves the list itself filled, because the end-of-input
    // branch still tests whether it is empty afterwards.
    auto drop_open = [&] {
        for (auto& body : open) {
            for (PS_Item*& item : body) PS_Release_Item(env, &item);
        }
    };
    for (;;) {
        while (white(*c)) *c = read_token_char(env);
        if (*c == PS_END_OF_INPUT) {
            drop_open();
            return open.empty() ? Scan::none : Scan::unterminated;
        }
        // Saved now because the scan moves *c on to the character following the token.
        int first = *c;
        PS_Item* token = nullptr;
        PS_Scan_Token(env, c, &token, read_token_char);
        if (token == nullptr) continue;  // a comment
        if (token->type == PS_TYPE_PROC) {
            dispose(env, token);
            open.emplace_back();
            continue;
        }
        // A closing token with no procedure open is not consumed here; it is returned as an
        // ordinary object.
        if (is_close(token) && !open.empty()) {
            dispose(env, token);
            // Once moved out, this body is no longer reached by drop_open, so a failed array
            // creation has to release its items separately.
            std::vector<PS_Item*> body = std::move(open.back());
            open.pop_back();
            PS_Item* proc = PS_Create_Array_Item(env, static_cast<int32_t>(body.size()));
            if (proc == nullptr) {
                for (PS_Item*& item : body) PS_Release_Item(env, &item);
                drop_open();
                return Scan::memory;
            }
            proc->executable = 1;
            auto* slots = array_body(proc);
            // The array takes over the references held since the tokens were collected, so no
            // retain is needed.
            for (size_t i = 0; i < body.size(); ++i) slots->elements[i] = body[i];
            token = proc;
            first = '}';
        }
        if (open.empty()) {
            *object = token;
            *delimited = first == '(' || first == '<' || first == '[' || first == ']' ||
                         first == '{' || first == '}';
            return Scan::token;
        }
        PS_Retain_Item(token);
        open.back().push_back(token);
    }
}

}  // namespace

PS_Item* PS_Function_search(PS_Environment* env) { return search(env, false); }
PS_Item* PS_Function_anchorsearch(PS_Environment* env) { return search(env, true); }

PS_Item* PS_Function_token(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING | PS_TYPE_FILE)) return error;
    PS_Item* source_item = PS_Peek_Oper_Stack(env, 1);
    if (!readable(source_item)) return PS_Raise_Error(env, "invalidaccess");
    Token_Source source;
    if (source_item->type == PS_TYPE_STRING) {
        source.bytes = string_bytes(source_item, &source.length);
    } else {
        source.file = source_item;
    }
    // Saving the previous source lets a token call that runs inside another one hand control back
    // correctly.
    Token_Source* outer = token_source;
    token_source = &source;
    uint8_t dsc = env->DSC_Enabled;
    env->DSC_Enabled = 0;  // comments are skipped, never acted on
    // This extra reference keeps the source alive until the end; both the error exit and the
    // normal exit release it.
    PS_Retain_Item(source_item);
    // read_object expects the current character already loaded, so the first one is read here.
    int c = read_token_char(env);
    PS_Item* object = nullptr;
    bool delimited = false;
    Scan scan = read_object(env, &c, &object, &delimited);
    // Both settings are restored before the scan result is examined, so every exit below leaves
    // them as they were found.
    env->DSC_Enabled = dsc;
    token_source = outer;
    PS_Item* error = nullptr;
    if (scan == Scan::unterminated) error = PS_Raise_Error(env, "syntaxerror");
    if (scan == Scan::memory) error = PS_Raise_Error(env, "VMerror");
    PS_Item* rest = nullptr;
    if (error == nullptr && scan == Scan::token && source.file == nullptr) {
        // The rest of the string: the character after the token is consumed when it is
        // white space that ended a name or number.
        uint32_t from = c == PS_END_OF_INPUT ? source.length
                        : (!delimited && white(c)) ? source.next
                                                   : source.next - 1;
        // For "12 ab" the scan stops on the blank at index 2 with next = 3, so the rest is "ab".
        // For "(x)y" it stops on y at index 3 with next = 4, and from = 3 keeps the y.
        if (from > source.length) from = source.length;
        // The offset counts from the start of the underlying bytes, so the view's own start is
        // added: a view starting at 4 with from = 3 gives 7.
        rest = PS_Create_Substring_Item(env, source_item,
                                        source_item->value.view->start + static_cast<int32_t>(from),
                                        static_cast<int32_t>(source.length - from));
        if (rest == nullptr) error = PS_Raise_Error(env, "VMerror");
    }
    if (error == nullptr && scan == Scan::token && source.file != nullptr && c != PS_END_OF_INPUT &&
        (delimited || !white(c))) {
        // The character after the token belongs to the next one: it is read again.
        PS_File_Record* record = source.file->value.file;
        if (record != nullptr && record->input != nullptr && !record->eexec_active &&
            record->input->position > 0) {
            --record->input->position;
        }
    }
    // Running out of input before an object is not an error; it yields false as the only result.
    PS_Item* flag = error == nullptr ? PS_Create_Boolean_Item(env, scan == Scan::token ? 1 : 0)
                                     : nullptr;
    if (error == nullptr && flag == nullptr) error = PS_Raise_Error(env, "VMerror");
    if (error != nullptr) {
        // The source operand has not been popped yet, so only the items made here need cleaning
        // up.
        dispose(env, object);
        PS_Free_Item(env, &rest);
        PS_Release_Item(env, &source_item);
        return error;
    }
    release(env, PS_Pop_Oper_Stack(env));
    // The order fixes the stack layout: the rest of a string, then the object, then the flag on
    // top. A file has no rest to push.
    if (rest != nullptr) push_result(env, rest);
    if (object != nullptr) {
        // Holding a reference across the push lets the release that follows either leave the
        // object to the stack or free it if the push did not keep it.
        PS_Retain_Item(object);
        PS_Push_Oper_Stack(env, object);
        PS_Release_Item(env, &object);
    }
    PS_Release_Item(env, &source_item);
    return push_result(env, flag);
}
