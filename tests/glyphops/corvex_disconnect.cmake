# The disconnecters against Shapely: with overlap 0 the pieces cover the input region.
if(TARGET Corvex)
  add_executable(probe_disconnect ${CMAKE_CURRENT_LIST_DIR}/probe_disconnect.cpp)
  target_link_libraries(probe_disconnect PRIVATE Corvex)
  set(_korrin_python $ENV{KORRIN_PYTHON})
  if(NOT _korrin_python)
    set(_korrin_python /usr/bin/python3)
  endif()
  add_test(NAME corvex_disconnect_vs_shapely
           COMMAND ${_korrin_python} ${CMAKE_CURRENT_LIST_DIR}/check_disconnect_shapely.py
                   $<TARGET_FILE:probe_disconnect>)
  set_tests_properties(corvex_disconnect_vs_shapely PROPERTIES LABELS outside)
endif()
