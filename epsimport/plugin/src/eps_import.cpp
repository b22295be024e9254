/*
 * Runs an EPS file through a PostScript interpreter and writes the contours its painting left
 * behind into a glyph. Both import entry points lead to one Import_Run, which sizes the glyph's
 * arrays, gets an environment, runs the program, walks the colour groups into the arrays, writes
 * the report and tears down; a flag picks QK or Bezier output. A 100-float header carries the
 * running totals between these steps: element 7 counts points, element 18 counts contour-header
 * words. The environment sits in EPS_Plugin, where the run and the emission find it between its
 * creation and the teardown.
 */
#include "eps_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "be_to_qk.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "ps_device.h"
#include "ps_execute.h"
#include "ps_file_services.h"
#include "ps_paint_hook.h"
#include "ps_stack_dict.h"
#include "qk_char_data.h"
#include "tgf_bounds.h"

EPS_Plugin_State EPS_Plugin;

namespace {

// A PostScript point is 1/72 inch, so 2540 hundredths of a millimetre / 72 = 35.2777... The QK
// road scales with this value, the BE road with the single-precision one.
constexpr double kPointsToHundredthsMm = 35.27777777777778;
constexpr float kPointsToHundredthsMmSingle = 35.27778f;
constexpr int kHeaderFloats = 100;
// 60000 bytes are 30000 words, or 5000 headers of six words, which matches EPS_Max_Contours; the
// two have to change together.
constexpr int kContourHeaderBytes = 60000;
// Room of the conversion's working areas: the length words and 5000 six-word headers.
constexpr int kWorkAreaWords = 2 + 6 * EPS_Max_Contours + 6;

// Element 18 starts at 2 and grows by 6 with each contour, so a value of 20 means (20 - 2) / 6 = 3
// contours.
int contours_emitted(const float* header) {
    return static_cast<int>((header[18] - 2.0f) / 6.0f);
}

// Releases the groups the environment collected.
void release_groups(PS_Environment* env) {
    if (env == nullptr) return;
    TGF_Signet_Release(&env->Contour_Group);
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
}

std::string folder_of(const std::string& path) {
    // The slash stays on the folder: "/a/b.eps" gives "/a/", while a bare "b.eps" gives an empty
    // string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Builds the interpreter: setup file from the plug-in's folder, the painting operators
// bound to the hook, the program's file access confined to the EPS file's folder.
PS_Environment* make_environment(const std::string& eps_folder) {
    // An environment from the source is used as it comes; the setup and preparation below are not
    // applied to it.
    if (EPS_Plugin.source.acquire != nullptr) return EPS_Plugin.source.acquire(eps_folder);
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(EPS_Setup_Folder().c_str()));
    if (env == nullptr) return nullptr;
    EPS_Prepare_Environment(env, eps_folder);
    return env;
}

void give_back_environment(PS_Environment** env) {
    if (EPS_Plugin.source.release != nullptr) {
        EPS_Plugin.source.release(env);
        *env = nullptr;
    } else {
        PS_Free_Environment(env);
    }
}

}  // namespace

std::string EPS_Setup_Folder() { return folder_of(EPS_Plugin.module_path); }

void EPS_Prepare_Environment(PS_Environment* env, const std::string& eps_folder) {
    if (env == nullptr) return;
    // The binding goes into the current dictionary, so System_Dict is made current just for that
    // call and popped again; the popped item is released here.
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Bind_Paint_Hooks(env);
    PS_Item* dict = PS_Pop_Dict_Stack(env);
    PS_Release_Item(env, &dict);
    // The budgets are copied, so a change in EPS_Plugin reaches only environments prepared after
    // it.
    env->Step_Budget = EPS_Plugin.step_budget;
    env->Time_Budget_Ms = EPS_Plugin.time_budget_ms;
    env->Path_Budget = EPS_Plugin.path_budget;
    // make_environment calls this after PS_Init, so the setup file has been looked up in its own
    // folder before these folder settings are replaced.
    env->File_Policy = 1;
    env->Program_Folder = LIB_String(eps_folder.c_str());
    env->Setup_Folder = LIB_String();
    env->Procset_Directory = LIB_String();
    env->Write_Folder = LIB_String();
}

namespace {

// The preparation, run, emission and finishing shared by both plug-ins.
class Import_Run {
 public:
    Import_Run(QKCharData* ch, bool qk) : ch_(ch), qk_(qk), header_buffer_(kHeaderFloats * 4) {}

    int Run(const char* path) {
        Prepare();
        const std::string eps = path == nullptr ? std::string() : std::string(path);
        LIB_String resolved;
        std::string resolved_text = eps;
        // Pyxlin_RunEPSFile completes the path in the same way, so the folder given to the
        // environment is that of the file it runs. If the name cannot be completed, both go on
        // with the path as given.
        if (PS_Resolve_File_Path(resolved, LIB_String(eps.c_str()), LIB_String())) {
            resolved_text.assign(resolved.Text() == nullptr ? "" : resolved.Text(),
                                 resolved.Length());
        }
        EPS_Plugin.env = make_environment(folder_of(resolved_text));
        int result = EPS_IMPORT_COMPLETE;
        bool limited = false;
        if (EPS_Plugin.env != nullptr) {
            // A stopped program does not end the import: what it painted so far is still emitted.
            // STOPPED also outranks LIMITED, which is why the limit is kept in its own flag for
            // the report.
            if (!Pyxlin_RunEPSFile(path)) result = EPS_IMPORT_STOPPED;
            const int emitted = qk_ ? Pyxlin_EmitAllContours(header_, areas_, pk, pfx, pfy)
                                    : Drumlo_EmitAllContours(header_, areas_, pk, pfx, pfy);
            limited = emitted != 0;
            if (emitted != 0 && result == EPS_IMPORT_COMPLETE) result = EPS_IMPORT_LIMITED;
            if (!qk_) {
                // The lower left corner is read while the groups still exist, since Teardown
                // releases them before it uses the corner as the glyph's origin. A box with xmin
                // above xmax leaves the origin at 0.
                TGF_Box box{};
                TGF_Signet_List_Bounds(EPS_Plugin.env->Colour_Groups, &box);
                if (box.xmin <= box.xmax) {
                    bxmin_ = box.xmin;
                    bymin_ = box.ymin;
                }
            }
        }
        // This also runs without an environment: the point count is then 0 and the glyph's old
        // contents are replaced by an empty drawing.
        if (qk_ && FinishQK() != 0) {
            limited = true;
            if (result == EPS_IMPORT_COMPLETE) result = EPS_IMPORT_LIMITED;
        }
        result = Report(result, limited);
        Teardown();
        return result;
    }

 private:
    void Prepare() {
        // A glyph without arrays gets a start size of 400 points: 1600 bytes of floats for x and
        // y, 800 bytes of 16-bit kinds.
        if (ch_->m_hX == nullptr) GetMemory(&ch_->m_hX, 1600);
        if (ch_->m_hY == nullptr) GetMemory(&ch_->m_hY, 1600);
        if (ch_->m_hKinds == nullptr) GetMemory(&ch_->m_hKinds, 800);
        if (ch_->m_hSelect == nullptr) GetMemory(&ch_->m_hSelect, 1600);
        header_ = static_cast<float*>(header_buffer_.Lock());
        std::fill(header_, header_ + kHeaderFloats, 0.0f);
        if (ch_->m_hContours == nullptr) GetMemory(&ch_->m_hContours, kContourHeaderBytes);
        // The emission writes contour headers without checking the block's size, relying on the
        // full 60000 bytes being there.
        if (GlobalSize(ch_->m_hContours) < static_cast<SIZE_T>(kContourHeaderBytes)) {
            ResizeMemory(&ch_->m_hContours, kContourHeaderBytes);
        }
        contours_view_.emplace(ch_->m_hContours, 1);
        areas_ = static_cast<int16_t*>(contours_view_->Lock());
        guard_.emplace(ch_);
        // The arrays are expanded to the point limit before they are locked, so that pfx, pfy and
        // pk point into the expanded arrays.
        guard_->ExpandSize(EPS_Max_Points);
        LockPoints();
        Pyxlin_InitCharHeader(header_);
    }

    void LockPoints() {
        x_view_.emplace(ch_->m_hX, 1);
        y_view_.emplace(ch_->m_hY, 1);
        k_view_.emplace(ch_->m_hKinds, 1);
        pfx = static_cast<float*>(x_view_->Lock());
        pfy = static_cast<float*>(y_view_->Lock());
        pk = static_cast<short*>(k_view_->Lock());
    }

    void UnlockPoints() {
        x_view_.reset();
        y_view_.reset();
        k_view_.reset();
    }

    // Bezier points to QK points: scaled so the larger side spans 15000 units, converted,
    // scaled back to hundredths of a millimetre, the glyph's arrays replaced.
    int FinishQK() {
        int result = 0;
        const int n = static_cast<int>(header_[7]);
        std::vector<int16_t> work(kWorkAreaWords, 0);
        std::vector<int16_t> area(kWorkAreaWords, 0);
        std::vector<short> out_k;
        std::vector<float> out_x, out_y;
        int m = 0;
        if (n > 0) {
            int status = 0;
            // The first conversion step builds the contour headers in work from the point kinds;
            // betoqk_ needs them to tell the contours apart.
            fkhqk_(pk, pfx, pfy, n, work.data(), kWorkAreaWords, status);
            if (status != 0) {
                result = 1;
            } else {
                float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
                weite_(pfx, n, xmin, xmax);
                weite_(pfy, n, ymin, ymax);
                double e = std::max(xmax - xmin, ymax - ymin);
                // A drawing without extent, such as a single repeated place, would divide by zero;
                // it is given the scale 1 instead.
                if (e == 0) e = 15000;
                // With a larger side of 300 points, s is 50. A converted coordinate of 7500 then
                // becomes 7500 / 50 * 35.2778 = 5291.67 hundredths of a millimetre.
                const double s = 15000.0 / e;
                for (int i = 0; i < n; ++i) {
                    pfx[i] = static_cast<float>(pfx[i] * s);
                    pfy[i] = static_cast<float>(pfy[i] * s);
                }
                // The converted outline gets room for five points per Bezier point; reaching that
                // room counts as a limit, even if the conversion reports no failure.
                const int capacity = 5 * n;
                out_k.assign(capacity, 0);
                out_x.assign(capacity, 0);
                out_y.assign(capacity, 0);
                status = 0;
                betoqk_(work.data(), 1.0f, pk, pfx, pfy, out_k.data(), out_x.data(), out_y.data(),
                        capacity, m, status);
                if (status != 0 || m >= capacity) result = 1;
                m = std::clamp(m, 0, capacity);
                // The glyph stays below the point limit: whole contours that fit are kept.
                if (m >= EPS_Max_Points) {
                    result = 1;
                    int keep = 0;
                    for (int i = 0; i < m && i < EPS_Max_Points; ++i) {
                        // Kind 12 starts a contour, so the last start below the limit marks the
                        // end of the contours known to be whole. With starts at 0, 12000 and 27000
                        // and m = 31000, the first 27000 points stay; a single oversized contour
                        // leaves none.
                        if (out_k[i] == 12) keep = i;
                    }
                    m = keep;
                }
                for (int i = 0; i < m; ++i) {
                    out_x[i] = static_cast<float>(out_x[i] / s * kPointsToHundredthsMm);
                    out_y[i] = static_cast<float>(out_y[i] / s * kPointsToHundredthsMm);
                }
                if (m > 0) {
                    // Conversion and cutting changed the point counts, so the contour headers are
                    // built anew from the final points. If that fails the glyph is left empty, as
                    // points without matching headers could not be read.
                    fkhqk_(out_k.data(), out_x.data(), out_y.data(), m, area.data(),
                           kWorkAreaWords, status);
                    if (status != 0) {
                        result = 1;
                        m = 0;
                    }
                }
            }
        }
        // An empty glyph has just the two length words, hence the length 2, the same start value
        // as header element 18.
        if (m == 0) char_geometry::put_pair(area.data(), 2);
        // The view is given up before the glyph's contour block is updated; areas_ is not to be
        // used on the QK road from here on.
        contours_view_.reset();
        Jorrel_UpdateContourHeader(ch_, area.data());
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        weite_(out_x.data(), m, xmin, xmax);
        weite_(out_y.data(), m, ymin, ymax);
        // New arrays of the final size.
        UnlockPoints();
        // At least one element is allocated, so an empty glyph still owns arrays of non-zero size.
        const int room = std::max(m, 1);
        FreeHandle(&ch_->m_hX);
        FreeHandle(&ch_->m_hY);
        FreeHandle(&ch_->m_hKinds);
        FreeHandle(&ch_->m_hSelect);
        GetMemory(&ch_->m_hX, static_cast<SIZE_T>(room) * 4);
        GetMemory(&ch_->m_hY, static_cast<SIZE_T>(room) * 4);
        GetMemory(&ch_->m_hKinds, static_cast<SIZE_T>(room) * 2);
        GetMemory(&ch_->m_hSelect, static_cast<SIZE_T>(room) * 4);
        // The old pointers went with the freed handles; locking again sets pk, pfx and pfy to the
        // new arrays, which Report and Teardown go on to use.
        LockPoints();
        for (int i = 0; i < m; ++i) {
            pk[i] = out_k[i];
            pfx[i] = out_x[i];
            pfy[i] = out_y[i];
        }
        ch_->m_header[7] = static_cast<int16_t>(m);
        header_[7] = static_cast<float>(m);
        // The extents describe the glyph with its lower left corner at 0, although the points are
        // still unshifted here; Teardown subtracts shift_x_ and shift_y_ after the header is
        // written.
        header_[8] = header_[10] = xmax - xmin;
        header_[9] = header_[11] = 0;
        header_[12] = 0;
        header_[13] = xmax - xmin;
        header_[14] = 0;
        header_[15] = ymax - ymin;
        shift_x_ = xmin;
        shift_y_ = ymin;
        return result;
    }

    // The report of the run (EPS_Plugin.report) and the result it gives: a budget that
    // stopped the run, then a limit that cut the glyph, then errors; a glyph without
    // contours that none of the first two explains gives EPS_IMPORT_NOTHING.
    int Report(int result, bool limited) {
        std::string& out = EPS_Plugin.report;
        out.clear();
        PS_Environment* env = EPS_Plugin.env;
        if (env == nullptr) {
            out = "EPS import: the PostScript interpreter could not be started\n";
            return EPS_IMPORT_NOTHING;
        }
        int64_t listed = 0;
        for (const PS_Error_Note& note : env->Error_Notes) {
            out += "EPS import: PostScript error " + note.error;
            if (!note.command.empty()) out += " in " + note.command;
            if (note.count > 1) out += " (" + std::to_string(note.count) + " times)";
            out += "\n";
            listed += note.count;
        }
        // The notes may cover fewer errors than were met. With notes counting 3 and 1 and
        // Errors_Met at 10, a line with the total of 10 is added.
        if (env->Errors_Met > listed) {
            out += "EPS import: " + std::to_string(env->Errors_Met) + " PostScript errors in all\n";
        }
        if (env->Budget_Exhausted != 0) {
            const char* which = env->Budget_Exhausted == PS_BUDGET_TIME   ? "time"
                                : env->Budget_Exhausted == PS_BUDGET_PATH ? "path memory"
                                                                          : "step";
            out += std::string("EPS import: the program was stopped by its ") + which +
                   " budget\n";
        }
        if (limited) out += "EPS import: the glyph's point or contour limit cut the drawing\n";
        const int points = static_cast<int>(header_[7]);
        int contours = 0;
        // Contours are counted by their start points in the final arrays, so this has to run while
        // pk is locked, before Teardown.
        for (int i = 0; i < points; ++i) contours += pk[i] == 12;
        if (env->Errors_Met > 0 && result == EPS_IMPORT_COMPLETE) result = EPS_IMPORT_ERRORS;
        if (contours == 0 && (result == EPS_IMPORT_COMPLETE || result == EPS_IMPORT_ERRORS)) {
            result = EPS_IMPORT_NOTHING;
        }
        // A complete run with contours and no messages adds nothing, which keeps the report empty
        // in that case.
        if (!out.empty() || contours == 0) {
            out += "EPS import: kept " + std::to_string(env->Paint_Count) + " painted paths, " +
                   std::to_string(contours) + " contours" +
                   (contours == 0 ? ": the drawing gave no outline" : "") + "\n";
        }
        return result;
    }

    void Teardown() {
        // The groups are released while the environment that lists them is still held; a host that
        // keeps its environment gets it back without them.
        release_groups(EPS_Plugin.env);
        PS_Device_Release();
        give_back_environment(&EPS_Plugin.env);
        EPS_Plugin.env = nullptr;
        const int n = static_cast<int>(header_[7]);
        if (!qk_) {
            float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
            for (int i = 0; i < n; ++i) {
                // The drawing is moved to the origin and then scaled: x = 172 with a left edge at
                // 100 gives 72 * 35.27778, about 2540, or one inch.
                pfx[i] = (pfx[i] - bxmin_) * kPointsToHundredthsMmSingle;
                pfy[i] = (pfy[i] - bymin_) * kPointsToHundredthsMmSingle;
            }
            weite_(pfx, n, xmin, xmax);
            weite_(pfy, n, ymin, ymax);
            header_[8] = header_[10] = xmax - xmin;
            header_[9] = header_[11] = 0;
            header_[12] = xmin;
            header_[13] = xmax;
            header_[14] = ymin;
            header_[15] = ymax;
        }
        Jorrel_UpdateCharHeader(ch_, header_);
        if (qk_) {
            for (int i = 0; i < n; ++i) {
                // The header already holds the shifted extents from FinishQK, so moving the points
                // now brings the two into agreement.
                pfx[i] -= shift_x_;
                pfy[i] -= shift_y_;
            }
        } else {
            int16_t words[2];
            // The contour block's length is 2 + 6 words per contour, so three contours store 20,
            // split into a high and a low word.
            char_geometry::put_pair(words, static_cast<int>(header_[18]));
            ch_->m_wAreaLenHigh = words[0];
            ch_->m_wAreaLenLow = words[1];
        }
        // The views are released before guard_, and the raw pointers are cleared last because they
        // are invalid once the views are gone.
        UnlockPoints();
        contours_view_.reset();
        header_buffer_.Unlock();
        guard_.reset();
        pfx = nullptr;
        pfy = nullptr;
        pk = nullptr;
    }

    QKCharData* ch_;
    bool qk_;
    GetTempBuffer header_buffer_;
    float* header_ = nullptr;
    int16_t* areas_ = nullptr;
    // The pointers areas_, pfx, pfy and pk are valid only as long as these views hold their locks.
    std::optional<HandleClass> contours_view_, x_view_, y_view_, k_view_;
    std::optional<QKExpandUpdate> guard_;
    // Left and lower edge of the drawing in PostScript points, used on the BE road; the shifts
    // below are in hundredths of a millimetre and serve the QK road.
    float bxmin_ = 0, bymin_ = 0;
    float shift_x_ = 0, shift_y_ = 0;
};

int import(const char* path, QKCharData* ch, bool qk) {
    // Hook state and report are cleared before the check of ch, so a call without a glyph leaves
    // an empty report, not that of the import before.
    PS_Hook = PS_Hook_State{};
    EPS_Plugin.report.clear();
    if (EPS_Plugin.env != nullptr) PS_Free_Environment(&EPS_Plugin.env);
    if (ch == nullptr) return EPS_IMPORT_LIMITED;
    Import_Run run(ch, qk);
    return run.Run(path);
}

// One level of a contour tree; both plug-ins emit alike.
int emit_tree(float* header, int16_t* areas, int16_t* kinds, float* xs, float* ys,
              TGF_Contour* first) {
    int on_level = 0;
    for (TGF_Contour* c = first; c != nullptr; c = c->next) {
        // A contour is written before the ones inside it, so the arrays hold each outline followed
        // by its inner contours, then its next sibling.
        if (Pyxlin_EmitContour(header, areas, kinds, xs, ys, c) != 0) return 1;
        if (c->first_inner != nullptr &&
            emit_tree(header, areas, kinds, xs, ys, c->first_inner) != 0) {
            return 1;
        }
        // The count covers siblings only; inner levels start from 0. The 5000th sibling ends the
        // emission with 1, whether or not another follows.
        if (++on_level >= EPS_Max_Contours_A_Level) return 1;
    }
    return 0;
}

int emit_all(float* header, int16_t* areas, int16_t* kinds, float* xs, float* ys) {
    PS_Environment* env = EPS_Plugin.env;
    if (env == nullptr) return 0;
    for (TGF_Colour_Group_Node* node = env->Colour_Groups; node != nullptr; node = node->next) {
        if (node->group == nullptr) continue;
        // A limit met in one colour group ends the whole emission, so the groups after it in the
        // list are left out too.
        if (emit_tree(header, areas, kinds, xs, ys, node->group->root) != 0) return 1;
    }
    return 0;
}

}  // namespace

// The pointer refers to the report string itself and holds only until the next import changes it;
// callers that need the text longer have to copy it.
const char* EPS_Import_Report() { return EPS_Plugin.report.c_str(); }

std::string EPS_Run_Program_Text(const std::string& resolved_path) {
    // Definitions the file makes in the current dictionary land in tmpuser, which has room for 200
    // entries, and not in the dictionary below it.
    std::string text = "/tmpuser 200 dict def tmpuser begin (";
    for (char c : resolved_path) {
        // Without the backslash, an unmatched parenthesis in a file name would end the string
        // early or leave it open. "/a/b(1).eps" becomes "(/a/b\(1\).eps) run".
        if (c == '\\' || c == '(' || c == ')') text += '\\';
        text += c;
    }
    text += ") run end";
    return text;
}

void Pyxlin_InitCharHeader(float* header) {
    // Clearing all elements first sets the point count in element 7 to 0. Elements 1, 7 and 18
    // then grow in Pyxlin_EmitContour, so this has to run before the first contour is emitted.
    std::fill(header, header + kHeaderFloats, 0.0f);
    header[1] = 21.0f;
    header[2] = 3.0f;
    header[3] = 32000.0f;
    header[5] = 12.0f;
    header[6] = 1.0f;
    header[16] = 1.0f;
    header[18] = 2.0f;
}

int Pyxlin_InitInstance(const char* module_path) {
    // EPS_Setup_Folder derives its folder from this path whenever an environment is built, so it
    // has to be set before the first import; null gives an empty folder.
    EPS_Plugin.module_path = module_path == nullptr ? std::string() : std::string(module_path);
    return 1;
}

bool Pyxlin_RunEPSFile(const char* path) {
    PS_Environment* env = EPS_Plugin.env;
    if (env == nullptr) return true;
    // Groups and error notes left in an environment that is used again would otherwise be mixed
    // into this import's glyph and report.
    release_groups(env);
    PS_Clear_Error_Notes(env);
    LIB_String resolved;
    std::string text = path == nullptr ? std::string() : std::string(path);
    if (PS_Resolve_File_Path(resolved, LIB_String(text.c_str()), LIB_String())) {
        text.assign(resolved.Text() == nullptr ? "" : resolved.Text(), resolved.Length());
    }
    const std::string program = EPS_Run_Program_Text(text);
    PS_Item* item = PS_Create_String_Item(
        env, LIB_String(program.data(), static_cast<uint32_t>(program.size()), 0));
    env->Budget_Exhausted = 0;
    if (item != nullptr) {
        // An executable string on the execution stack is run as program text; without the flag it
        // would be a plain string value.
        item->executable = 1;
        if (PS_Push_Exec_Stack(env, item)) {
            PS_Execute(env);
        } else {
            // The item is freed here only when the push failed; after a successful push it belongs
            // to the execution stack.
            PS_Free_Item(env, &item);
        }
    }
    const bool within_budget = env->Budget_Exhausted == 0;
    // Emission and Report read Colour_Groups, Error_Notes, Errors_Met, Paint_Count and
    // Budget_Exhausted after this call, so the reset must leave them in place.
    PS_Reset_Environment(&EPS_Plugin.env);
    return within_budget;
}

int Pyxlin_EmitContour(float* header, int16_t* areas, int16_t* kinds, float* xs, float* ys,
                       TGF_Contour* c) {
    // A contour of another kind or without points is passed over as a success, so the walk goes on
    // to its inner contours and siblings.
    if (c == nullptr || c->kind != TGF_KIND_POINTS || c->elements == nullptr || c->count < 1) {
        return 0;
    }
    const int emitted = static_cast<int>(header[7]);
    // The limits are checked before anything is written, so a contour goes in whole or not at all.
    // The glyph ends with at most 29999 points.
    if (emitted + c->count >= EPS_Max_Points) return 1;
    const int n = contours_emitted(header);
    if (n >= EPS_Max_Contours) return 1;  // the header block is full
    uint16_t start = 3;
    if (n > 0) {
        // A contour's start is the previous start plus two words per point: counts of 5 and 4 give
        // starts 3, 13 and 21. The sum can reach about 60000, which fits 16 bits only when
        // unsigned, hence the casts on the signed words.
        start = static_cast<uint16_t>(static_cast<uint16_t>(areas[6 * (n - 1) + 1]) +
                                      2 * static_cast<uint16_t>(areas[6 * (n - 1) + 5]));
    }
    areas[6 * n + 1] = static_cast<int16_t>(start);
    areas[6 * n + 5] = static_cast<int16_t>(c->count);
    const auto* records = static_cast<const TGF_Point_Triple*>(c->elements);
    for (int i = 0; i < c->count; ++i) {
        const int32_t k = records[i].kind;
        // Record kinds 1 to 4 become 12 to 15, so a start (1) is stored as 12; a kind outside that
        // range is stored as 13, like kind 2.
        kinds[emitted + i] = static_cast<int16_t>(k >= 1 && k <= 4 ? 11 + k : 13);
        xs[emitted + i] = records[i].x;
        ys[emitted + i] = records[i].y;
    }
    // These totals are raised together after the points are written; the next call takes its write
    // position from element 7 and its header slot from element 18.
    header[1] += 2.0f * c->count + 6.0f;
    header[7] += static_cast<float>(c->count);
    header[18] += 6.0f;
    return 0;
}

int Pyxlin_EmitContourTree(float* header, int16_t* areas, int16_t* kinds, float* xs, float* ys,
                           TGF_Contour* first) {
    return emit_tree(header, areas, kinds, xs, ys, first);
}

int Pyxlin_EmitAllContours(float* header, int16_t* areas, int16_t* kinds, float* xs,
                           float* ys) {
    return emit_all(header, areas, kinds, xs, ys);
}

int Drumlo_EmitContourTree(float* header, int16_t* areas, int16_t* kinds, float* xs, float* ys,
                           TGF_Contour* first) {
    return emit_tree(header, areas, kinds, xs, ys, first);
}

int Drumlo_EmitAllContours(float* header, int16_t* areas, int16_t* kinds, float* xs,
                           float* ys) {
    // Bezier points reach the glyph as they are: their senses come from the nesting here,
    // as the QK road's conversion gives them from it.
    if (PS_Environment* env = EPS_Plugin.env) {
        // Contours are reversed in place in the collected records, so this has to finish before
        // emit_all copies them. Each group starts with parent sense 0, so colours do not influence
        // each other.
        for (TGF_Colour_Group_Node* node = env->Colour_Groups; node != nullptr; node = node->next) {
            if (node->group != nullptr) EPS_Orient_By_Nesting(node->group->root, 0);
        }
    }
    return emit_all(header, areas, kinds, xs, ys);
}

int Pyxlin_EPSQK_Import(const char* path, QKCharData* ch) { return import(path, ch, true); }
int Drumlo_EPSBE_Import(const char* path, QKCharData* ch) { return import(path, ch, false); }
