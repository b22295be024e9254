// The EPS import entry points: a fresh PostScript interpreter runs an EPS file with the
// painting operators bound to the paint hook, and the collected contours fill a glyph,
// as QK points (Pyxlin) or as BE Bezier points (Drumlo), in hundredths of a millimetre.
#pragma once

#include <cstdint>
#include <string>

#include "ps_environment.h"
#include "tgf_records.h"

class QKCharData;

// Results of the exports.
enum : int {
    EPS_IMPORT_COMPLETE = 0,  // every collected contour reached the glyph
    EPS_IMPORT_LIMITED = 1,   // a limit (points, contours, a conversion) cut it short
    EPS_IMPORT_STOPPED = 2,   // a budget (steps, time, path memory) stopped the program; what
                              // it drew until then reached the glyph
    EPS_IMPORT_ERRORS = 3,    // the program met PostScript errors (an undefined operator, a
                              // full dictionary, a font it cannot read); what it drew reached
                              // the glyph
    EPS_IMPORT_NOTHING = 4,   // the glyph received no contour
};

// Limits of one import.
constexpr int EPS_Max_Points = 30000;           // points of the glyph
constexpr int EPS_Max_Contours_A_Level = 5000;  // contours on one nesting level
constexpr int EPS_Max_Contours = 5000;          // contour headers the 60000-byte block holds
constexpr int64_t EPS_Default_Step_Budget = 100000000;
constexpr int64_t EPS_Default_Time_Budget_Ms = 20000;

// Where an import gets its interpreter and where it gives it back. The plug-ins build a
// fresh environment for every import and free it afterwards; a host that runs many
// imports in one process (a fuzz target) may hand out an environment that it keeps, which
// must then be in the state a fresh one is after EPS_Prepare_Environment.
struct EPS_Environment_Source {
    // The environment for an EPS file in the given folder (null: none could be made).
    PS_Environment* (*acquire)(const std::string& eps_folder) = nullptr;
    // Takes it back after the import released the groups it collected.
    void (*release)(PS_Environment** env) = nullptr;
};

// Process-wide state of the plug-in (one import at a time).
struct EPS_Plugin_State {
    std::string module_path;           // the plug-in file, set at load
    PS_Environment* env = nullptr;     // the interpreter of the running import
    int64_t step_budget = EPS_Default_Step_Budget;
    int64_t time_budget_ms = EPS_Default_Time_Budget_Ms;
    int64_t path_budget = PS_Default_Path_Budget;  // bytes of path records
    EPS_Environment_Source source;     // both null: a fresh environment each import
    // The last import's report for the user, one line each: the errors the program met
    // (name, command, how often), a budget that stopped it, a limit that cut the glyph, and
    // how many paths and contours were kept. Empty after a run without a fault.
    std::string report;
};
extern EPS_Plugin_State EPS_Plugin;

// The setup folder of the plug-in's interpreter: the folder of the plug-in file.
std::string EPS_Setup_Folder();
// Prepares a started environment (PS_Init with "PS_SETUP.PS" from EPS_Setup_Folder) for
// an import: the painting operators bound to the paint hook, the budgets, the program's
// file access confined to the EPS file's folder.
void EPS_Prepare_Environment(PS_Environment* env, const std::string& eps_folder);

// The report of the last import (EPS_Plugin_State::report), for the plug-ins' exports.
const char* EPS_Import_Report();

// The two imports (the plug-ins' exports call them).
int Pyxlin_EPSQK_Import(const char* path, QKCharData* ch);
int Drumlo_EPSBE_Import(const char* path, QKCharData* ch);

// Start-up of the plug-in: keeps the plug-in's own path; 1.
int Pyxlin_InitInstance(const char* module_path);
// Runs one EPS file in the current environment; false when a budget ended the run.
bool Pyxlin_RunEPSFile(const char* path);

// The emission of the collected contours into the glyph's arrays: 0, or 1 when a limit
// stopped it. header: the 100-float temporary header.
int Pyxlin_EmitAllContours(float* header, int16_t* contourHeaders, int16_t* kinds, float* xs,
                           float* ys);
int Pyxlin_EmitContourTree(float* header, int16_t* contourHeaders, int16_t* kinds, float* xs,
                           float* ys, TGF_Contour* first);
int Pyxlin_EmitContour(float* header, int16_t* contourHeaders, int16_t* kinds, float* xs,
                       float* ys, TGF_Contour* c);
int Drumlo_EmitAllContours(float* header, int16_t* contourHeaders, int16_t* kinds, float* xs,
                           float* ys);
int Drumlo_EmitContourTree(float* header, int16_t* contourHeaders, int16_t* kinds, float* xs,
                           float* ys, TGF_Contour* first);
// Senses from nesting (the BE road): every point contour that runs as its parent does is
// reversed, so that holes run against their outline (parent_sense: +1 counter-clockwise,
// -1 clockwise, 0 for the top level, which keeps its senses).
void EPS_Orient_By_Nesting(TGF_Contour* first, int parent_sense);
// Signed area of a point contour (its Bezier pieces flattened): > 0 counter-clockwise.
double EPS_Point_Contour_Area(const TGF_Point_Triple* records, int32_t count);
// Reverses a closed point contour in place; its start and closing point stay.
void EPS_Reverse_Point_Contour(TGF_Point_Triple* records, int32_t count);
// The start values of the temporary header.
void Pyxlin_InitCharHeader(float* header);

// The program text that runs the file: the path in a PostScript string, with "\", "(" and
// ")" escaped.
std::string EPS_Run_Program_Text(const std::string& resolved_path);
