# Checks with outside tools: the profile read back by Python's configparser, the HTML
# page of a log list checked by tidy, its printout checked by poppler's pdfinfo and
# pdftotext.
if(TARGET test_panelry)
  set(_panelry_python $ENV{KORRIN_PYTHON})
  if(NOT _panelry_python)
    set(_panelry_python /usr/bin/python3)
  endif()
  add_test(NAME panelry_outside_tools
           COMMAND ${_panelry_python} ${CMAKE_CURRENT_SOURCE_DIR}/check_outside.py $<TARGET_FILE:test_panelry>)
  set_tests_properties(panelry_outside_tools PROPERTIES LABELS outside ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
