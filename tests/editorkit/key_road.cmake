# The key road of both editors: the shipped programs on an Xvfb display, every printable
# character of a US and of a German keyboard typed with the desktop's own keys into the
# font window, a character editor, the font administration, the metrics window and a
# dialog's text field; nothing may change but the text typed. Screenshots go to
# <build>/road_output.
korrin_road_tools(_key_road_py)
if(KORRIN_XVFB AND TARGET Quintra AND TARGET Velmora)
  add_executable(make_key_road_fonts road/make_key_road_fonts.cpp)
  target_link_libraries(make_key_road_fonts PRIVATE QuintraLib VelmoraLib GTest::gtest)
  target_include_directories(make_key_road_fonts PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME editors_key_road
           COMMAND ${_key_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/key_road.py
                   --quintra $<TARGET_FILE:Quintra> --velmora $<TARGET_FILE:Velmora>
                   --make-fonts $<TARGET_FILE:make_key_road_fonts> --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(editors_key_road PROPERTIES LABELS "outside;gui" TIMEOUT 900)
endif()
