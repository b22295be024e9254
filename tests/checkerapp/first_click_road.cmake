# The first click after start: the program on an Xvfb display with its splash window over
# the main dialog; one click on Quit (the desktop's own input) must end it.
korrin_road_tools(_tolvane_click_py)
if(KORRIN_XVFB AND TARGET Tolvane)
  add_test(NAME tolvane_first_click_road
           COMMAND ${_tolvane_click_py} ${CMAKE_SOURCE_DIR}/tests/support/first_click_road.py
                   --program $<TARGET_FILE:Tolvane> --title "HVX Tolvane" --button Quit
                   --prefix tolvane-first-click --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(tolvane_first_click_road PROPERTIES LABELS "outside;gui" TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
