# Character geometry against Shapely over DejaVu Sans (every third glyph; every glyph with
# KORRIN_FULL_FONTS=1; label "outside").
if(TARGET Lodrix)
  korrin_real_glyphs_fixture()
  add_executable(qk_geometry_probe ${CMAKE_CURRENT_LIST_DIR}/tools/qk_geometry_probe.cpp)
  target_link_libraries(qk_geometry_probe PRIVATE Lodrix Jorrel Heptal)
  target_include_directories(qk_geometry_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME geometry_shapely
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_geometry_shapely.py
                   $<TARGET_FILE:qk_geometry_probe>
                   ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg
                   /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_tests_properties(geometry_shapely PROPERTIES LABELS outside
                       FIXTURES_REQUIRED real_glyphs TIMEOUT 900)
endif()
