# The raster-device tests of the drawing primitives need the Qt raster device.
if(TARGET test_jorrel AND TARGET platform_gdi)
  target_link_libraries(test_jorrel PRIVATE platform_gdi)
endif()
