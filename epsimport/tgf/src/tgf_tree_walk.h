// Internal: conversion of contour trees contour by contour.
#pragma once

#include <vector>

#include "tgf_records.h"

namespace tgf_detail {

// Converts every contour of the sibling list starting at first, its inner contours
// becoming the result's inner contours and its siblings the result's siblings. A contour
// that converts to null is left out alone: its converted inner contours take its place
// in the level and its siblings follow them. Levels are walked iteratively; only the
// nesting depth recurses.
template <class C, class F>
TGF_Contour* Convert_Tree(C* first, F&& convert) {
    TGF_Contour* head = nullptr;
    TGF_Contour** tail = &head;
    for (C* c = first; c != nullptr; c = c->next) {
        TGF_Contour* inner = Convert_Tree(c->first_inner, convert);
        TGF_Contour* r = convert(c);
        if (r != nullptr) {
            r->first_inner = inner;
            r->next = nullptr;
            *tail = r;
            tail = &r->next;
        } else {
            *tail = inner;
        }
        while (*tail != nullptr) tail = &(*tail)->next;
    }
    return head;
}

// The same for one contour and its inner contours, without its siblings.
template <class C, class F>
TGF_Contour* Convert_Subtree(C* contour, F&& convert) {
    if (contour == nullptr) return nullptr;
    TGF_Contour* inner = Convert_Tree(contour->first_inner, convert);
    TGF_Contour* r = convert(contour);
    if (r == nullptr) return inner;
    r->first_inner = inner;
    r->next = nullptr;
    return r;
}

// Every contour of a tree, each before its inner contours, then its siblings.
template <class C, class F>
void Walk_Tree(C* first, F&& visit) {
    std::vector<C*> pending;
    if (first != nullptr) pending.push_back(first);
    while (!pending.empty()) {
        C* c = pending.back();
        pending.pop_back();
        C* next = c->next;
        C* inner = c->first_inner;
        visit(c);
        if (next != nullptr) pending.push_back(next);
        if (inner != nullptr) pending.push_back(inner);
    }
}

inline VM_Zone Zone_Of(const TGF_Signet* group) { return group == nullptr ? 0 : group->zone; }

}  // namespace tgf_detail
