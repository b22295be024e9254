// The contour kit's process-wide words, kept in one place.
#pragma once

#include <cstdint>

struct TGF_Cut;
struct TGF_Contour;
struct TGF_Removal_Node;
struct TGF_Ring_Tests;

struct TGF_State_Record {
    // Generator word of the ray directions of the point tests (0 at load, never reset by
    // the tests themselves).
    uint32_t Random_Word = 0;
    // Relative tolerance under which a contour counts as returning to its start.
    double Closing_Tolerance = 1e-6;
    // The crossing records of the group operations (head and tail of one list).
    TGF_Cut* Cut_Head = nullptr;
    TGF_Cut* Cut_Tail = nullptr;
    // Contours in element form of the group operations, linked through their first-inner
    // field (next) and their next-sibling field (previous).
    TGF_Contour* Work_List = nullptr;
    // Contours that a simplification lists for removal.
    TGF_Removal_Node* Removal_List = nullptr;
    // The biarc builders' tangent arrays (count + 1 doubles each) while a builder runs.
    double* Tangent_X = nullptr;
    double* Tangent_Y = nullptr;
    int32_t Tangent_Count = 0;
    // The rings' vertex tables of the containment tests while a ring-test scope lives
    // (tgf_inside.h), else null.
    TGF_Ring_Tests* Ring_Tests = nullptr;
};
extern TGF_State_Record TGF_State;

// Back to the values the kit has when it is loaded.
void TGF_State_Reset();
