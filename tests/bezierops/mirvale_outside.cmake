# Nesting levels of BE contour headers against Shapely over every glyph of TeX Gyre Heros
# (fonts-texgyre, fontTools, python3-shapely; label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_levels_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_levels_probe.cpp)
  target_link_libraries(mirvale_levels_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_levels_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_levels_shapely
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_levels_shapely.py
                   $<TARGET_FILE:mirvale_levels_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(mirvale_levels_shapely PROPERTIES LABELS outside TIMEOUT 900)
endif()

# betoqk_ over every glyph of TeX Gyre Heros: status 0 and curve points on their source
# cubics by fontTools' bezierTools (label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_betoqk_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_betoqk_probe.cpp)
  target_link_libraries(mirvale_betoqk_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_betoqk_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_betoqk_beziertools
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_betoqk_beziertools.py
                   $<TARGET_FILE:mirvale_betoqk_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(mirvale_betoqk_beziertools PROPERTIES LABELS outside TIMEOUT 900)
endif()

# Mirvale_SetExtrema over every glyph of TeX Gyre Heros: control boxes equal bounds boxes
# (fontTools BoundsPen / ControlBoundsPen; label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_extrema_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_extrema_probe.cpp)
  target_link_libraries(mirvale_extrema_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_extrema_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_extrema_bounds
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_extrema_bounds.py
                   $<TARGET_FILE:mirvale_extrema_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(mirvale_extrema_bounds PROPERTIES LABELS outside TIMEOUT 900)
endif()

# The same over every glyph of Latin Modern Roman, a Type 1 font (lmodern; label "outside").
if(TARGET mirvale_betoqk_probe)
  add_test(NAME mirvale_betoqk_beziertools_type1
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_betoqk_beziertools.py
                   $<TARGET_FILE:mirvale_betoqk_probe>
                   /usr/share/texmf/fonts/type1/public/lm/lmr10.pfb)
  set_tests_properties(mirvale_betoqk_beziertools_type1 PROPERTIES LABELS outside TIMEOUT 900)
endif()

# Mirvale_ImproveBEPoints1 with every check over every glyph of TeX Gyre Heros: contour
# senses after correction agree with fontTools' AreaPen and with the nesting (Shapely;
# label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_bechecks_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_bechecks_probe.cpp)
  target_link_libraries(mirvale_bechecks_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_bechecks_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_bechecks_areapen
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_bechecks_areapen.py
                   $<TARGET_FILE:mirvale_bechecks_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(mirvale_bechecks_areapen PROPERTIES LABELS outside TIMEOUT 900)
endif()

# Mirvale_HiddenLine on two circles and a square, each operation at body sizes 1000 and
# 15000: result areas against Shapely on finely flattened outlines (label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_hidden_line_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_hidden_line_probe.cpp)
  target_link_libraries(mirvale_hidden_line_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_hidden_line_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_hidden_line_shapely
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_hidden_line_shapely.py
                   $<TARGET_FILE:mirvale_hidden_line_probe>)
  set_tests_properties(mirvale_hidden_line_shapely PROPERTIES LABELS outside TIMEOUT 300)
endif()

# specbeqk_ over every glyph of TeX Gyre Heros and of Latin Modern Roman (Type 1): status 0
# and the sense of every contour by its nesting (fontTools; label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_specbeqk_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_specbeqk_probe.cpp)
  target_link_libraries(mirvale_specbeqk_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_specbeqk_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  foreach(_font texgyreheros-regular.otf lmr10.pfb)
    if(_font MATCHES "pfb$")
      set(_path /usr/share/texmf/fonts/type1/public/lm/${_font})
    else()
      set(_path /usr/share/texmf/fonts/opentype/public/tex-gyre/${_font})
    endif()
    add_test(NAME mirvale_specbeqk_sense_${_font}
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_specbeqk_sense.py
                     $<TARGET_FILE:mirvale_specbeqk_probe> ${_path})
    set_tests_properties(mirvale_specbeqk_sense_${_font} PROPERTIES LABELS outside TIMEOUT 900)
  endforeach()
endif()

# bezier_fit_run_ on sample runs of the cubic sections of TeX Gyre Heros (points and
# tangents by fontTools' bezierTools): every sample within the tolerance (label "outside").
if(TARGET Mirvale)
  add_executable(mirvale_fit_probe ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_fit_probe.cpp)
  target_link_libraries(mirvale_fit_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(mirvale_fit_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME mirvale_fit_beziertools
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_fit_beziertools.py
                   $<TARGET_FILE:mirvale_fit_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(mirvale_fit_beziertools PROPERTIES LABELS outside TIMEOUT 900)
endif()
