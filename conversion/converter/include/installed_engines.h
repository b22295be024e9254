// The engines a program links in: the QI hinting engine (its initialisers, qi1 and beqb),
// the TrueType generator's QI and QB runs and the Type 1 generator take their places in
// the converter's engine table.
#pragma once

// Fills the entries of the hinting engine, of the TrueType runs and of the Type 1 run in
// place; the other entries stay as they are.
void install_qi_truetype_engines();
