// The engines a program links in: the QI hinting engine (its initialisers and qi1) and
// the TrueType generator's QI run take their places in the converter's engine table.
#pragma once

// Fills the entries of the QI hinting engine and of the QI TrueType run in place; the
// other entries stay as they are.
void install_qi_truetype_engines();
