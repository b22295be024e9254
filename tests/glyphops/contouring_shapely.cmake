# Contouring of polygons against Shapely's buffer.
if(TARGET Corvex)
  add_executable(probe_contouring ${CMAKE_CURRENT_LIST_DIR}/probe_contouring.cpp)
  target_link_libraries(probe_contouring PRIVATE Corvex)
  set(_korrin_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_python)
    set(_korrin_python /usr/bin/python3)
  endif()
  add_test(NAME corvex_contouring_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_shapely.py
                   $<TARGET_FILE:probe_contouring>)
  set_tests_properties(corvex_contouring_vs_shapely PROPERTIES LABELS outside)
endif()
# Every glyph of DejaVu Sans contoured against Shapely's buffer.
if(TARGET Corvex)
  korrin_real_glyphs_fixture()
  add_test(NAME corvex_contouring_font_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_font_shapely.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg)
  set_tests_properties(corvex_contouring_font_vs_shapely PROPERTIES LABELS outside
                       FIXTURES_REQUIRED real_glyphs)
endif()
# The same with the curves drawn: input and result flattened along the GK biarcs.
if(TARGET Corvex)
  add_test(NAME corvex_contouring_font_curves_vs_shapely
           COMMAND ${_korrin_python}
                   ${CMAKE_CURRENT_LIST_DIR}/check_contouring_font_curves_shapely.py
                   $<TARGET_FILE:probe_contouring> ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg)
  set_tests_properties(corvex_contouring_font_curves_vs_shapely PROPERTIES LABELS outside
                       FIXTURES_REQUIRED real_glyphs)
endif()
# Seven more fonts at the 15000 body, +10, +40, -15 and +120 per 1000 em, one test a font:
# no glyph comes back unchanged or empty without its status; the agreement with Shapely is
# measured and listed (check_contouring_fonts_shapely.py).
if(TARGET Corvex)
  foreach(_font /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
                /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
                /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
                /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
                /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf
                /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf
                /usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf)
    get_filename_component(_name ${_font} NAME_WE)
    add_test(NAME corvex_contouring_${_name}_vs_shapely
             COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_contouring_fonts_shapely.py
                     $<TARGET_FILE:probe_contouring>
                     ${CMAKE_BINARY_DIR}/contouring_fonts/${_name} ${_font})
    set_tests_properties(corvex_contouring_${_name}_vs_shapely PROPERTIES LABELS outside
                         TIMEOUT 900)
  endforeach()
endif()
