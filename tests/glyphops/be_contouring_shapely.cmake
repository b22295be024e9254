# Contouring of TeX Gyre Heros glyphs (BE) against Shapely's buffer of the flattened
# original (fonts-texgyre, python3-fonttools, python3-shapely; label "outside").
if(TARGET Corvex)
  korrin_probe_check(corvex_be_contouring_vs_shapely
                     PROBE be_contouring_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/be_contouring_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_shapely.py
                     ARGS /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
endif()
# TeX Gyre Termes glyphs whose BE contouring once bridged an opening or lost the holes
# that the growth closes off.
if(TARGET be_contouring_probe)
  korrin_probe_check(corvex_be_contouring_named_vs_shapely
                     PROBE be_contouring_probe
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_named_shapely.py
                     ARGS /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf)
endif()
# BE contouring of seven fonts on the 15000 body by +10, +40, -15 and +120 per 1000 em in
# mode 11 against Shapely's mitre buffer (check_be_contouring_fonts_shapely.py), one test a
# font and distance: every 20th glyph and the glyphs that once showed faults
# (KORRIN_FULL_FONTS=1: every glyph, measured and listed). The shares within 1 % and 5 %
# (in %) and the largest disagreements are those the BE road reaches today: the back
# conversion fits the offset curves within 25 units of the 15000 body, which weighs most
# against strokes that an inward offset leaves thin. The last field names the glyphs whose
# results still have contours that cross today (any other fails the test): none do.
if(TARGET be_contouring_probe)
  set(_korrin_be_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_be_python)
    set(_korrin_be_python /usr/bin/python3)
  endif()
  set(_fonts
      LiberationSans-Regular=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
      LiberationSerif-Regular=/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
      DejaVuSerif=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
      DejaVuSansMono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
      texgyretermes-regular=/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf
      texgyrecursor-regular=/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf
      lmmono10-regular=/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf)
  foreach(_case
      "LiberationSans-Regular|10|100.0,100.0|0.02|-"
      "LiberationSans-Regular|40|100.0,100.0|0.02|-"
      "LiberationSans-Regular|-15|99.3,99.3|0.06|-"
      "LiberationSans-Regular|120|98.6,100.0|0.05|-"
      "LiberationSerif-Regular|10|100.0,100.0|0.02|-"
      "LiberationSerif-Regular|40|100.0,100.0|0.02|-"
      "LiberationSerif-Regular|-15|99.3,99.3|0.06|-"
      "LiberationSerif-Regular|120|100.0,100.0|0.02|-"
      "DejaVuSerif|10|99.4,100.0|0.02|-"
      "DejaVuSerif|40|100.0,100.0|0.02|-"
      "DejaVuSerif|-15|97.4,100.0|0.03|-"
      "DejaVuSerif|120|98.9,100.0|0.02|-"
      "DejaVuSansMono|10|98.9,100.0|0.02|-"
      "DejaVuSansMono|40|100.0,100.0|0.02|-"
      "DejaVuSansMono|-15|97.9,99.4|0.13|-"
      "DejaVuSansMono|120|100.0,100.0|0.02|-"
      "texgyretermes-regular|10|97.6,100.0|0.02|-"
      "texgyretermes-regular|40|100.0,100.0|0.02|-"
      "texgyretermes-regular|-15|84.6,98.8|0.06|-"
      "texgyretermes-regular|120|97.6,100.0|0.02|-"
      "texgyrecursor-regular|10|100.0,100.0|0.02|-"
      "texgyrecursor-regular|40|100.0,100.0|0.02|-"
      "texgyrecursor-regular|-15|59.3,100.0|0.04|-"
      "texgyrecursor-regular|120|100.0,100.0|0.02|-"
      "lmmono10-regular|10|100.0,100.0|0.02|-"
      "lmmono10-regular|40|98.3,100.0|0.02|-"
      "lmmono10-regular|-15|70.4,100.0|0.02|-"
      "lmmono10-regular|120|98.3,100.0|0.04|-"
      )
    string(REPLACE "|" ";" _f "${_case}")
    list(GET _f 0 _name)
    list(GET _f 1 _d)
    list(GET _f 2 _floors)
    list(GET _f 3 _ceiling)
    list(GET _f 4 _known)
    foreach(_pair ${_fonts})
      string(REPLACE "=" ";" _p "${_pair}")
      list(GET _p 0 _n)
      if(_n STREQUAL _name)
        list(GET _p 1 _font)
      endif()
    endforeach()
    add_test(NAME corvex_be_contouring_${_name}_${_d}_vs_shapely
             COMMAND ${_korrin_be_python}
                     ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_fonts_shapely.py
                     $<TARGET_FILE:be_contouring_probe>
                     ${CMAKE_BINARY_DIR}/be_contouring_fonts/${_name}_${_d} ${_font}
                     --distance ${_d} --step 20 --floors ${_floors} --ceiling ${_ceiling}
                     --known ${_known} --glyphs ${CMAKE_BINARY_DIR}/be_glyphs)
    set_tests_properties(corvex_be_contouring_${_name}_${_d}_vs_shapely PROPERTIES
                         LABELS outside TIMEOUT 900)
  endforeach()
endif()
