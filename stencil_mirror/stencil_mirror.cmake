# The stencil_mirror program and the two images it reads at start, which the
# build makes with tools/make_images and puts beside the binaries.
add_demo(stencil_mirror SCENE
  stencil_mirror/bitmap_loader.cpp
  stencil_mirror/regular_file.cpp
  stencil_mirror/textures.cpp
  stencil_mirror/image_folders.cpp
  stencil_mirror/mirror_scene.cpp
  stencil_mirror/orbit_camera.cpp
  stencil_mirror/experiments.cpp)

set(stencil_mirror_images
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/chess.bmp
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/waterenv.bmp)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # A cross build that cannot run its own programs builds the generator with
  # the host's compiler instead.
  find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(host_make_images ${CMAKE_BINARY_DIR}/host-tools/make_images)
  add_custom_command(
    OUTPUT ${stencil_mirror_images}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host-tools
    COMMAND ${HOST_CXX} -std=c++17 -O1 -o ${host_make_images} ${CMAKE_SOURCE_DIR}/tools/make_images.cpp
    COMMAND ${host_make_images} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_images.cpp
    COMMENT "Making chess.bmp and waterenv.bmp with a host-built generator"
    VERBATIM)
else()
  # Built for the target like everything else; a cross build runs it through
  # CMAKE_CROSSCOMPILING_EMULATOR, which custom commands apply to targets.
  add_executable(make_images tools/make_images.cpp)
  add_custom_command(
    OUTPUT ${stencil_mirror_images}
    COMMAND make_images ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    DEPENDS make_images
    COMMENT "Making chess.bmp and waterenv.bmp"
    VERBATIM)
endif()
add_custom_target(stencil_mirror_images ALL DEPENDS ${stencil_mirror_images})
add_dependencies(stencil_mirror stencil_mirror_images)
