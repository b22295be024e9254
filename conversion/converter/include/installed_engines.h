// The engines a program links in: the QI hinting engine (its initialisers, qi1 and beqb)
// and the TrueType generator's QI and QB runs take their places in the converter's engine
// table.
#pragma once

// Fills the entries of the hinting engine and of the TrueType runs in place; the other
// entries stay as they are.
void install_qi_truetype_engines();
