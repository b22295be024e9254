# The recent-file list of both editors: the shipped programs on an Xvfb display, fonts
# opened in two runs listed in a third, opened from the File menu with the desktop's own
# mouse; a removed font is told and leaves the list. Screenshots go to <build>/road_output.
korrin_road_tools(_recent_road_py)
if(KORRIN_XVFB AND TARGET make_key_road_fonts)
  add_test(NAME editors_recent_files_road
           COMMAND ${_recent_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/recent_files_road.py
                   --quintra $<TARGET_FILE:Quintra> --velmora $<TARGET_FILE:Velmora>
                   --make-fonts $<TARGET_FILE:make_key_road_fonts> --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(editors_recent_files_road PROPERTIES LABELS "outside;gui" TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
