# The grey-bitmap comparison renders with FreeType.
if(TARGET test_corvex_outside)
  find_package(Freetype REQUIRED)
  target_link_libraries(test_corvex_outside PRIVATE Freetype::Freetype)
endif()
