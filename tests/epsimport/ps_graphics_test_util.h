// Helpers of the graphics tests: a paint hook bound to fill, eofill and stroke that records
// every painted path in device space and clears it, the current path as text, and single
// operator calls that report the error they raised.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "PS_Defin.h"
#include "ps_execute.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_run_util.h"

struct Recorded_Segment {
    int32_t kind;
    std::vector<double> values;  // the kind's points (arc: start, centre, R1-R4, P1, P2, O)
};

struct Recorded_Painting {
    std::string painter;  // "fill", "eofill" or "stroke"
    float red, green, blue;
    std::vector<std::vector<Recorded_Segment>> subpaths;
};

// The paintings of the running test (process-wide, as the hook has no state of its own).
inline std::vector<Recorded_Painting>& Recorded_Paintings() {
    static std::vector<Recorded_Painting> paintings;
    return paintings;
}

inline std::vector<Recorded_Segment> Record_Segments(const PS_Subpath* sub) {
    std::vector<Recorded_Segment> out;
    for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) {
        Recorded_Segment r{s->kind, {s->x, s->y}};
        switch (s->kind) {
            case PS_SEG_LINETO:
            case PS_SEG_CLOSEPATH: r.values.insert(r.values.end(), {s->line.x1, s->line.y1}); break;
            case PS_SEG_CURVETO:
                r.values.insert(r.values.end(), {s->curve.x1, s->curve.y1, s->curve.x2,
                                                 s->curve.y2, s->curve.x3, s->curve.y3});
                break;
            case PS_SEG_ARC:
                r.values.insert(r.values.end(),
                                {s->arc.Xa, s->arc.Ya, s->arc.R1, s->arc.R2, s->arc.R3, s->arc.R4,
                                 s->arc.P1, s->arc.P2, static_cast<double>(s->arc.O)});
                break;
            default: break;
        }
        out.push_back(r);
    }
    return out;
}

inline PS_Item* Record_Painting(PS_Environment* env, const char* painter) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    Recorded_Painting p{painter, g->Red, g->Green, g->Blue, {}};
    for (const PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        p.subpaths.push_back(Record_Segments(sub));
    }
    Recorded_Paintings().push_back(p);
    PS_Function_newpath(env);
    return nullptr;
}

inline PS_Item* Record_Fill(PS_Environment* env) { return Record_Painting(env, "fill"); }
inline PS_Item* Record_Eofill(PS_Environment* env) { return Record_Painting(env, "eofill"); }
inline PS_Item* Record_Stroke(PS_Environment* env) { return Record_Painting(env, "stroke"); }

// Binds fill, eofill and stroke to the recorder and empties the record.
inline void Install_Paint_Recorder(PS_Environment* env) {
    Recorded_Paintings().clear();
    PS_Item* error = PS_Define_C_Function(env, LIB_String("fill"), Record_Fill);
    PS_Release_Item(env, &error);
    error = PS_Define_C_Function(env, LIB_String("eofill"), Record_Eofill);
    PS_Release_Item(env, &error);
    error = PS_Define_C_Function(env, LIB_String("stroke"), Record_Stroke);
    PS_Release_Item(env, &error);
}

inline std::string Number_Text(double v) {
    if (std::fabs(v) < 5e-5) v = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

// The current path, one subpath a group in "|", one segment a word: M x y, L x y x1 y1,
// C x y x1 y1 x2 y2 x3 y3, Z x y x1 y1, A x y Xa Ya R1 R2 R3 R4 P1 P2 O.
inline std::string Path_Text(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    std::string out;
    if (g == nullptr) return out;
    const char* letters = "AMLCZ";
    for (const PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const Recorded_Segment& r : Record_Segments(sub)) {
            if (!first) out += ", ";
            first = false;
            out += (r.kind >= 0 && r.kind <= 4) ? letters[r.kind] : '?';
            for (double v : r.values) out += " " + Number_Text(v);
        }
    }
    return out;
}

// The operand stack, top first, numbers rounded as in Number_Text.
inline std::string Stack_Text(PS_Environment* env) {
    std::string out;
    int32_t n = PS_Stack_Count(env->Oper_Stack);
    for (int32_t depth = n; depth >= 1; --depth) {
        const PS_Item* item = PS_Peek_Oper_Stack(env, depth);
        if (!out.empty()) out += " ";
        if (item != nullptr && item->type == PS_TYPE_REAL) {
            out += Number_Text(item->value.real);
        } else {
            out += Equal_Equal_Form(item);
        }
    }
    return out;  // bottom first
}

inline int32_t Opcode_Of(const std::string& name) {
    for (int32_t op = 0; op < PS_Opcode_Count; ++op) {
        const char* n = PS_Opcode_Name(op);
        if (n != nullptr && name == n) return op;
    }
    return -1;
}

// Runs one operator's routine on the operand stack as it stands and gives the name of the
// error it raised ("" for none).
inline std::string Call_Operator(PS_Environment* env, const std::string& name) {
    PS_C_Function routine = PS_Opcode_Routine(Opcode_Of(name));
    if (routine == nullptr) return "no routine";
    Cout_Capture capture;
    PS_Item* error = routine(env);
    std::string text = capture.Text();
    PS_Release_Item(env, &error);
    const std::string marker = "(Error-Dict not defined) : ";
    size_t at = text.rfind(marker);
    if (at == std::string::npos) return "";
    std::string rest = text.substr(at + marker.size());
    return rest.substr(0, rest.find('\n'));
}

// A fresh interpreter with the recorder bound.
class Ps_Graphics_Test : public ::testing::Test {
protected:
    void SetUp() override {
        env = Start_Environment(folder.Path());
        ASSERT_NE(env, nullptr);
        Install_Paint_Recorder(env);
    }
    void TearDown() override { PS_Free_Environment(&env); }
    void Run(const std::string& text) { Run_Text(env, text); }
    std::string Quiet_Run(const std::string& text) { return Run_Text_Output(env, text); }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};
