# BE glyphs of a real OpenType CFF font (TeX Gyre Heros, fonts-texgyre) for the BE font
# tests labelled "outside": tests/support/make_be_glyphs.py (fontTools) writes them to
# <build>/be_glyphs/ as one more set-up of the fixture "real_glyphs".
if(TARGET Kerbol)
  korrin_real_glyphs_fixture()
  add_test(NAME be_glyphs_make
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/support/make_be_glyphs.py
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf
                   ${CMAKE_BINARY_DIR}/be_glyphs/texgyreheros-regular.beg)
  set_tests_properties(be_glyphs_make PROPERTIES FIXTURES_SETUP real_glyphs LABELS outside)
endif()
