# Corvex's Bezier and crossing routines against fontTools' bezierTools.
if(TARGET Corvex)
  add_executable(probe_bezier_tools ${CMAKE_CURRENT_LIST_DIR}/probe_bezier_tools.cpp)
  target_link_libraries(probe_bezier_tools PRIVATE Corvex)
  set(_korrin_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_python)
    set(_korrin_python /usr/bin/python3)
  endif()
  add_test(NAME corvex_bezier_tools_vs_fonttools
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_bezier_tools.py
                   $<TARGET_FILE:probe_bezier_tools>)
  set_tests_properties(corvex_bezier_tools_vs_fonttools PROPERTIES LABELS outside)
endif()
