# Corvex routines against outside tools (fontTools, Shapely), through one probe program.
if(TARGET Corvex)
  add_executable(probe_corvex ${CMAKE_CURRENT_LIST_DIR}/probe_corvex.cpp)
  target_link_libraries(probe_corvex PRIVATE Corvex)
  set(_korrin_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_python)
    set(_korrin_python /usr/bin/python3)
  endif()
  add_test(NAME corvex_bezier_tools_vs_fonttools
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_bezier_tools.py
                   $<TARGET_FILE:probe_corvex>)
  set_tests_properties(corvex_bezier_tools_vs_fonttools PROPERTIES LABELS outside)
endif()
# The self-overlap search and the nearest outline position against Shapely.
if(TARGET Corvex)
  add_test(NAME corvex_glyph_search_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_glyph_search_shapely.py
                   $<TARGET_FILE:probe_corvex>)
  set_tests_properties(corvex_glyph_search_vs_shapely PROPERTIES LABELS outside)
endif()
