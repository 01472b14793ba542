# Install rules and packages. `cmake --install` puts the three programs in
# bin/ and the two images where stencil_mirror looks for them
# (stencil_mirror/image_folders.h): share/buffer_demos/ on Linux, beside the
# .exe files on Windows. CPack makes a .deb from the Linux build and a .zip
# from the Windows build:  cpack --config <build>/CPackConfig.cmake
if(WIN32)
  set(demos_image_destination bin)
  set(demos_doc_destination .)
else()
  set(demos_image_destination share/buffer_demos) # IMAGE_DATA_FOLDER
  set(demos_doc_destination share/doc/buffer-demos)
endif()

install(TARGETS depth_compare cutting_plane stencil_mirror RUNTIME DESTINATION bin)
install(FILES ${stencil_mirror_images} DESTINATION ${demos_image_destination})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${demos_doc_destination})

set(CPACK_PACKAGE_NAME buffer-demos)
set(CPACK_PACKAGE_VENDOR "The buffer demos developers")
set(CPACK_PACKAGE_CONTACT "The buffer demos developers <buffer-demos@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three OpenGL 1.1 demos of the stencil and depth buffers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libgl1, libglu1-mesa, libx11-6, libx11-xcb1, libxcb-glx0, libxrandr2")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
