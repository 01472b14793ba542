# Install rules and packages. `cmake --install` puts the three programs in
# bin/ and the two images where stencil_mirror looks for them
# (stencil_mirror/image_folders.h): share/buffer_demos/ on Linux, beside the
# .exe files on Windows. CPack makes a .deb from the Linux build and a .zip
# from the Windows build:  cpack --config <build>/CPackConfig.cmake
# Both carry stripped programs; the .deb keeps their debugging information
# apart in a -dbgsym .ddeb beside it.
if(WIN32)
  set(demos_image_destination bin)
  set(demos_doc_destination .)
else()
  set(demos_image_destination share/buffer_demos) # IMAGE_DATA_FOLDER
  set(demos_doc_destination share/doc/buffer-demos)
endif()

install(TARGETS depth_compare cutting_plane stencil_mirror RUNTIME DESTINATION bin)
install(FILES ${stencil_mirror_images} DESTINATION ${demos_image_destination})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${demos_doc_destination})

if(WIN32)
  # The README is written for Linux and links pictures; the .zip has a
  # short text of its own.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
else()
  # The documentation keeps the source tree's layout, so its relative
  # links to the pages under docs/ and the pictures hold once installed.
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
          DESTINATION ${demos_doc_destination})
  file(GLOB demos_doc_pages ${CMAKE_SOURCE_DIR}/docs/*.md)
  install(FILES ${demos_doc_pages} DESTINATION ${demos_doc_destination}/docs)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${demos_doc_destination}/docs
          FILES_MATCHING PATTERN "*.png" PATTERN "*.gif")
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/depth_compare.desktop
                ${CMAKE_SOURCE_DIR}/packaging/cutting_plane.desktop
                ${CMAKE_SOURCE_DIR}/packaging/stencil_mirror.desktop
          DESTINATION share/applications)
  # A native package's changelog, compressed as Debian wants it: gzip -9n,
  # so that the same text gives the same bytes.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  find_program(DEMOS_GZIP gzip)
  if(DEMOS_GZIP)
    execute_process(COMMAND ${DEMOS_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${demos_doc_destination})
  endif()
endif()

set(CPACK_PACKAGE_NAME buffer-demos)
set(CPACK_PACKAGE_VENDOR "The buffer demos developers")
set(CPACK_PACKAGE_CONTACT "The buffer demos developers <buffer-demos@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three OpenGL 1.1 demos of the stencil and depth buffers")
set(CPACK_PACKAGE_DESCRIPTION "Three small interactive OpenGL 1.1 programs, each showing one use of an
ancillary buffer of the frame buffer: stencil_mirror reflects a torus in a
floor through the stencil buffer, cutting_plane cuts a window into a cube
with the depth buffer, and depth_compare draws a cube and a sphere with the
depth functions GL_LESS and GL_ALWAYS. Tab shows each buffer in the window.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # Dependencies come from the libraries the programs link (dpkg-shlibdeps).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The programs load SDL2 only to show a message box or play a sound; without
  # it a box's text goes to stderr.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
  # CPack splits each program's debugging information into the -dbgsym
  # .ddeb and strips the program itself (CPACK_STRIP_FILES would strip it
  # first and leave nothing to split).
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
