# The file dialog road of Tolvane: the program on an Xvfb display, driven with the
# desktop's own input (XTEST clicks and keys): the source and target folders chosen in
# the toolkit's own folder dialogs and the listing saved through its file dialog, the
# paths typed key by key. Screenshots go to <build>/road_output.
korrin_road_tools(_tolvane_road_py)
if(KORRIN_XVFB AND TARGET Tolvane)
  add_executable(make_tolvane_road_fonts road/make_road_fonts.cpp)
  target_link_libraries(make_tolvane_road_fonts PRIVATE TolvaneLib)
  target_compile_definitions(make_tolvane_road_fonts PRIVATE KORRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_include_directories(make_tolvane_road_fonts PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME tolvane_file_dialog_road
           COMMAND ${_tolvane_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/file_dialog_road.py
                   --tolvane $<TARGET_FILE:Tolvane> --make-fonts $<TARGET_FILE:make_tolvane_road_fonts>
                   --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(tolvane_file_dialog_road PROPERTIES LABELS "outside;gui" TIMEOUT 900)
endif()
