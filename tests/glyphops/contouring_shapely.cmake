# The QK glyphs of a real font (make_real_glyphs.py, fontTools) in
# <build>/font_glyphs/<font name>.qkg, made once a run by a test of its own (fixture
# font_glyphs_<font name>) for every test of the font that reads them (--glyphs).
function(korrin_font_glyphs_fixture font)
  get_filename_component(base ${font} NAME_WE)
  get_property(done GLOBAL PROPERTY KORRIN_FONT_GLYPHS_${base})
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY KORRIN_FONT_GLYPHS_${base} ON)
  set(py $ENV{KORRIN_PYTHON})
  if(NOT py)
    set(py /usr/bin/python3)
  endif()
  add_test(NAME font_glyphs_make_${base}
           COMMAND ${py} ${CMAKE_SOURCE_DIR}/tests/support/make_real_glyphs.py ${font}
                   ${CMAKE_BINARY_DIR}/font_glyphs/${base}.qkg)
  set_tests_properties(font_glyphs_make_${base} PROPERTIES LABELS outside
                       FIXTURES_SETUP font_glyphs_${base})
endfunction()
# Contouring of polygons against Shapely's buffer.
if(TARGET Corvex)
  add_executable(probe_contouring ${CMAKE_CURRENT_LIST_DIR}/probe_contouring.cpp)
  target_link_libraries(probe_contouring PRIVATE Corvex)
  target_include_directories(probe_contouring PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set(_korrin_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_python)
    set(_korrin_python /usr/bin/python3)
  endif()
  add_test(NAME corvex_contouring_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_shapely.py
                   $<TARGET_FILE:probe_contouring>)
  set_tests_properties(corvex_contouring_vs_shapely PROPERTIES LABELS outside)
endif()
# Every glyph of DejaVu Sans contoured against Shapely's buffer. The contouring runs once
# (contouring_font_runs.py, by +20 and -20 units) and both checks read its output.
if(TARGET Corvex)
  korrin_real_glyphs_fixture()
  set(_runs ${CMAKE_BINARY_DIR}/contouring_font/DejaVuSans)
  add_test(NAME corvex_contouring_font_runs_make
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/contouring_font_runs.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg
                   ${_runs})
  set_tests_properties(corvex_contouring_font_runs_make PROPERTIES LABELS outside
                       FIXTURES_REQUIRED real_glyphs FIXTURES_SETUP contouring_font_runs)
  add_test(NAME corvex_contouring_font_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_font_shapely.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg
                   --runs ${_runs})
  set_tests_properties(corvex_contouring_font_vs_shapely PROPERTIES LABELS outside
                       FIXTURES_REQUIRED "real_glyphs;contouring_font_runs")
endif()
# The same with the curves drawn: input and result flattened along the GK biarcs.
if(TARGET Corvex)
  add_test(NAME corvex_contouring_font_curves_vs_shapely
           COMMAND ${_korrin_python}
                   ${CMAKE_CURRENT_LIST_DIR}/check_contouring_font_curves_shapely.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg
                   --runs ${_runs})
  set_tests_properties(corvex_contouring_font_curves_vs_shapely PROPERTIES LABELS outside
                       FIXTURES_REQUIRED "real_glyphs;contouring_font_runs")
endif()
# Seven more fonts at the 15000 body, +10, +40, -15 and +120 per 1000 em, one test a font
# and distance, each in mode 11 against Shapely's mitre buffer and in mode 10 against its
# round buffer, curves drawn (check_contouring_fonts_shapely.py): every 20th glyph and the
# glyphs that once showed faults (KORRIN_FULL_FONTS=1: every glyph, measured and listed).
# Where a glyph's contours touch without overlapping (DejaVu Sans Mono's outlined stars)
# the mitre reference is the buffer of each contour.
# No glyph comes back unchanged or empty without its status; the shares within 1 % (in %)
# and the largest disagreements are those the contouring reaches today, per corner mode;
# the glyphs named last are those whose results still lose or add a part or a counter, or
# cross themselves, today (any other fails the test).
if(TARGET Corvex)
  set(_fonts
      LiberationSans-Regular=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
      LiberationSerif-Regular=/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
      DejaVuSerif=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
      DejaVuSansMono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
      texgyretermes-regular=/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf
      texgyrecursor-regular=/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf
      lmmono10-regular=/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf)
  foreach(_case
      "LiberationSans-Regular|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "LiberationSans-Regular|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "LiberationSans-Regular|-15|11:99.3,10:98.7|11:0.03,10:0.02|-"
      "LiberationSans-Regular|120|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "LiberationSerif-Regular|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "LiberationSerif-Regular|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "LiberationSerif-Regular|-15|11:99.3,10:98.6|11:0.03,10:0.02|-"
      "LiberationSerif-Regular|120|11:100.0,10:99.3|11:0.02,10:0.02|-"
      "DejaVuSerif|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSerif|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSerif|-15|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSerif|120|11:99.5,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSansMono|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSansMono|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "DejaVuSansMono|-15|11:97.9,10:98.4|11:0.10,10:0.15|-"
      "DejaVuSansMono|120|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "texgyretermes-regular|10|11:98.7,10:98.7|11:0.02,10:0.02|-"
      "texgyretermes-regular|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "texgyretermes-regular|-15|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "texgyretermes-regular|120|11:98.7,10:100.0|11:0.03,10:0.02|-"
      "texgyrecursor-regular|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "texgyrecursor-regular|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "texgyrecursor-regular|-15|11:95.1,10:97.5|11:1.00,10:0.05|-"
      "texgyrecursor-regular|120|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "lmmono10-regular|10|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "lmmono10-regular|40|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "lmmono10-regular|-15|11:100.0,10:100.0|11:0.02,10:0.02|-"
      "lmmono10-regular|120|11:98.3,10:100.0|11:0.06,10:0.02|-"
      )
    string(REPLACE "|" ";" _f "${_case}")
    list(GET _f 0 _name)
    list(GET _f 1 _d)
    list(GET _f 2 _floors)
    list(GET _f 3 _ceilings)
    list(GET _f 4 _known)
    foreach(_pair ${_fonts})
      string(REPLACE "=" ";" _p "${_pair}")
      list(GET _p 0 _n)
      if(_n STREQUAL _name)
        list(GET _p 1 _font)
      endif()
    endforeach()
    korrin_font_glyphs_fixture(${_font})
    get_filename_component(_base ${_font} NAME_WE)
    add_test(NAME corvex_contouring_${_name}_${_d}_vs_shapely
             COMMAND ${_korrin_python}
                     ${CMAKE_CURRENT_LIST_DIR}/check_contouring_fonts_shapely.py
                     $<TARGET_FILE:probe_contouring>
                     ${CMAKE_BINARY_DIR}/contouring_fonts/${_name}_${_d} ${_font}
                     --distance ${_d} --step 20 --floors ${_floors} --ceilings ${_ceilings}
                     --known ${_known} --glyphs ${CMAKE_BINARY_DIR}/font_glyphs)
    set_tests_properties(corvex_contouring_${_name}_${_d}_vs_shapely PROPERTIES
                         LABELS outside TIMEOUT 900 FIXTURES_REQUIRED font_glyphs_${_base})
  endforeach()
endif()
# Whole hidden-line runs: each glyph united with a copy of itself moved by (30, 15) units
# against Shapely's union (check_hidden_line_union_shapely.py), both drawn with their
# curves, one test a font, on every 10th glyph and the named ones (every glyph with
# KORRIN_FULL_FONTS=1). The shares are those the engine reaches today (the glyphs below
# them are listed).
if(TARGET Corvex)
  add_executable(hidden_line_union_probe
                 ${CMAKE_CURRENT_LIST_DIR}/tools/hidden_line_union_probe.cpp)
  target_link_libraries(hidden_line_union_probe PRIVATE Corvex)
  target_include_directories(hidden_line_union_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set(_named "o,O,n,h,B,b,d,eight,percent,section,Upsilon,ereversed,estimated,divorced")
  string(APPEND _named ",uni260E,uni2789,u1F602,u1F605,u1F626,u1F627,u1F628,u1F629,u1F62A")
  string(APPEND _named ",u1F62B,u1F62D,u1F639,uni2620,uni2622,uni229C,uni2729,uni25D2,uni26AE")
  string(APPEND _named ",radical,braceright")
  # Counters that whole runs once lost: narrow counters between arcs that cross twice,
  # counters nested by their first point alone, inner lines touching their outline at
  # every corner, counters pinched against the outline at a point, a counter's side along
  # a flat arc written straight (uni272B).
  string(APPEND _named ",uni2614,uni261E,uni2672,uni267C,uni267D,uni269A,uni269C,uni272B")
  string(APPEND _named ",uni272C,uni2732,braceleft,Euro,dong,ehookabove")
  # Narrow counters the rounding to whole units once closed or widened: a lens whose
  # sides a curve through one middle point missed by a unit (uni261C), a lens under a
  # unit wide in Shapely's union (uni261E), a side bent by a flat arc that ends at a
  # corner and the tip of a channel behind a neck under a unit wide (uni2672).
  string(APPEND _named ",uni261C")
  # The check's rule for matching counters, on small regions.
  add_test(NAME corvex_hidden_line_union_counter_rules
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_hidden_line_union_shapely.py
                   --self-test)
  set_tests_properties(corvex_hidden_line_union_counter_rules PROPERTIES LABELS outside)
  foreach(_case
      "DejaVuSans|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|99.5|99.5|0"
      "DejaVuSerif|/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf|99.5|99.5|0"
      "DejaVuSansMono|/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf|99.5|99.5|0"
      "LiberationSans|/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|99.5|99.5|0"
      "LiberationSerif|/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf|99.5|99.5|0"
      "TeXGyreTermes|/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf|99.5|99.5|0"
      "TeXGyreCursor|/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf|99.5|99.5|0"
      "LatinModernMono|/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf|99.5|99.5|0")
    string(REPLACE "|" ";" _f "${_case}")
    list(GET _f 0 _name)
    list(GET _f 1 _font)
    list(GET _f 2 _agree)
    list(GET _f 3 _counters)
    list(GET _f 4 _turned)
    korrin_font_glyphs_fixture(${_font})
    get_filename_component(_base ${_font} NAME_WE)
    add_test(NAME corvex_hidden_line_union_${_name}_vs_shapely
             COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_hidden_line_union_shapely.py
                     $<TARGET_FILE:hidden_line_union_probe>
                     ${CMAKE_BINARY_DIR}/hidden_line_union/${_name} ${_font}
                     --min-agree ${_agree} --min-counters ${_counters} --max-turned ${_turned}
                     --every 10 --named ${_named} --flat --glyphs ${CMAKE_BINARY_DIR}/font_glyphs)
    set_tests_properties(corvex_hidden_line_union_${_name}_vs_shapely PROPERTIES
                         FIXTURES_REQUIRED font_glyphs_${_base}
                         LABELS outside TIMEOUT 900)
  endforeach()
endif()
# Outward contouring at large distances on both roads (check_contouring_sweep_shapely.py):
# DejaVu Sans Mono and TeX Gyre Termes grown by +10, +40, +80 and +120 per 1000 em in
# modes 11 and 10, QK and BE: no empty result, no part of a result more than 5 % outside
# Shapely's mitre buffer with a mitre limit of 4. Every 20th glyph and the named ones
# (KORRIN_FULL_FONTS=1: every glyph). Liberation Mono's shade blocks, whose grown notches
# once left nothing, run on their own.
if(TARGET be_contouring_probe AND TARGET probe_contouring)
  foreach(_case
      "DejaVuSansMono|/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf|"
      "texgyretermes-regular|/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf|"
      "LiberationMono-shades|/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf|ltshade,shade,dkshade")
    string(REPLACE "|" ";" _f "${_case}")
    list(GET _f 0 _name)
    list(GET _f 1 _font)
    list(GET _f 2 _names)
    set(_extra)
    if(_names)
      set(_extra --names ${_names})
    endif()
    korrin_font_glyphs_fixture(${_font})
    get_filename_component(_base ${_font} NAME_WE)
    add_test(NAME corvex_contouring_sweep_${_name}_vs_shapely
             COMMAND ${_korrin_python}
                     ${CMAKE_CURRENT_LIST_DIR}/check_contouring_sweep_shapely.py
                     $<TARGET_FILE:probe_contouring> $<TARGET_FILE:be_contouring_probe>
                     ${CMAKE_BINARY_DIR}/contouring_sweep/${_name} ${_font}
                     --glyphs ${CMAKE_BINARY_DIR}/font_glyphs
                     --be-glyphs ${CMAKE_BINARY_DIR}/be_glyphs --jobs 2 ${_extra})
    set_tests_properties(corvex_contouring_sweep_${_name}_vs_shapely PROPERTIES
                         LABELS outside TIMEOUT 900 FIXTURES_REQUIRED font_glyphs_${_base})
  endforeach()
endif()
# A corner that turns back over a section of one font unit (TeX Gyre Bonum's hook above):
# Shapely's simplified input has no spike there, the contouring mitres it (cut at four pen
# widths). The mitred result against Shapely's buffer with the mitres of the sharp corners
# added (check_contouring_spikes_shapely.py), at +120 per 1000 em.
if(TARGET probe_contouring)
  set(_font /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrebonum-regular.otf)
  korrin_font_glyphs_fixture(${_font})
  add_test(NAME corvex_contouring_spikes_texgyrebonum_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_spikes_shapely.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/contouring_spikes/texgyrebonum
                   ${_font} 120 uni0309 uni0309.cap --glyphs ${CMAKE_BINARY_DIR}/font_glyphs)
  set_tests_properties(corvex_contouring_spikes_texgyrebonum_vs_shapely PROPERTIES
                       FIXTURES_REQUIRED font_glyphs_texgyrebonum-regular LABELS outside TIMEOUT 600)
endif()
