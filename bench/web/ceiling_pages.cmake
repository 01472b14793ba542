# The browser benchmark's ceilings (scripts/bench-web.sh), included from the
# top-level CMakeLists.txt in the EMSCRIPTEN branch after the pages:
# bench/clear_swap.cpp, which only clears and presents, through the same
# shell, layer, browser GL and page as the programs, once for each pixel
# format the programs ask for. Output in <build>/pages beside the programs,
# built only as targets of their own (scripts/bench-web.sh names them).
function(add_ceiling_page colour depth stencil)
  set(name clear_swap_${colour}_${depth}_${stencil})
  set(template ${CMAKE_BINARY_DIR}/page-templates/${name}.html)
  add_custom_command(
    OUTPUT ${template}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page-templates
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/pages/make_page.py ${CMAKE_SOURCE_DIR}/web/pages/page.html
            ${CMAKE_SOURCE_DIR}/bench/clear_swap.cpp ${template}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/pages/make_page.py ${CMAKE_SOURCE_DIR}/web/pages/page.html
            ${CMAKE_SOURCE_DIR}/bench/clear_swap.cpp
    VERBATIM)
  add_custom_target(${name}_page_template DEPENDS ${template})
  # Built only when asked for, so that the pages to deploy stay the programs'.
  add_executable(${name} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/clear_swap.cpp ${entry_sources})
  target_link_libraries(${name} PRIVATE shell)
  target_compile_definitions(${name} PRIVATE COLOUR_BITS=${colour} DEPTH_BITS=${depth} STENCIL_BITS=${stencil})
  add_dependencies(${name} ${name}_page_template)
  # Linked as the programs' pages are (web/pages/pages.cmake), with a template of its own.
  get_target_property(page_options depth_compare LINK_OPTIONS)
  list(FILTER page_options EXCLUDE REGEX "--shell-file")
  get_target_property(pages_dir depth_compare RUNTIME_OUTPUT_DIRECTORY)
  set_target_properties(${name} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${pages_dir}
                        LINK_DEPENDS ${template})
  target_link_options(${name} PRIVATE ${page_options} "SHELL:--shell-file ${template}")
endfunction()
add_ceiling_page(32 16 0)
add_ceiling_page(16 16 16)
# depth_compare's scene written straight on WebGL 2 (bench/web/direct_depth_compare.html), copied beside
# the pages: what hand-written WebGL gets from the same browser, for the programs' pages to be set against.
get_target_property(direct_pages_dir depth_compare RUNTIME_OUTPUT_DIRECTORY)
add_custom_command(
  OUTPUT ${direct_pages_dir}/direct_depth_compare.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/direct_depth_compare.html ${direct_pages_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/bench/web/direct_depth_compare.html
  VERBATIM)
add_custom_target(direct_depth_compare DEPENDS ${direct_pages_dir}/direct_depth_compare.html)
