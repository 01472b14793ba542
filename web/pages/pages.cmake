# The browser build's pages (included from the top-level CMakeLists.txt in
# the EMSCRIPTEN branch): each program linked as a single-file page from
# its template, which web/pages/make_page.py makes from page.html and the
# program's entry file; stencil_mirror's images embedded beside its path in
# emscripten's file system (/demos). Each page's program is a factory,
# startProgram(Module), that the page calls, so that it can start the
# program anew (full screen, inside a click). Output in <build>/pages.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_pages_dir ${CMAKE_BINARY_DIR}/pages)

function(add_web_page name)
  set(template ${CMAKE_BINARY_DIR}/page-templates/${name}.html)
  add_custom_command(
    OUTPUT ${template}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page-templates
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/pages/make_page.py ${CMAKE_SOURCE_DIR}/web/pages/page.html
            ${CMAKE_SOURCE_DIR}/${name}/main.cpp ${template}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/pages/make_page.py ${CMAKE_SOURCE_DIR}/web/pages/page.html
            ${CMAKE_SOURCE_DIR}/${name}/main.cpp
    COMMENT "Making the page template of ${name}"
    VERBATIM)
  add_custom_target(${name}_page_template DEPENDS ${template})
  add_dependencies(${name} ${name}_page_template)
  set_target_properties(${name} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${web_pages_dir}
                        LINK_DEPENDS ${template})
  target_link_options(${name} PRIVATE -sASYNCIFY -sMODULARIZE=1 -sEXPORT_NAME=startProgram -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                      -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 "SHELL:--shell-file ${template}")
endfunction()

add_web_page(depth_compare)
add_web_page(cutting_plane)
add_web_page(stencil_mirror)
foreach(image ${stencil_mirror_images})
  get_filename_component(image_name ${image} NAME)
  target_link_options(stencil_mirror PRIVATE "SHELL:--embed-file ${image}@/demos/${image_name}")
endforeach()
set_property(TARGET stencil_mirror APPEND PROPERTY LINK_DEPENDS ${stencil_mirror_images})
# Its file system as Module.FS, for a page opener's preRun (the tests take an image away).
target_link_options(stencil_mirror PRIVATE -sEXPORTED_RUNTIME_METHODS=FS)

configure_file(${CMAKE_SOURCE_DIR}/web/pages/index.html ${web_pages_dir}/index.html COPYONLY)
