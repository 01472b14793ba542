# Warnings, warnings as errors and the sanitizers, in each compiler's own
# words. GCC (and mingw-w64's GCC) is what the project is built and tested
# with; Clang takes the same flags; MSVC's are expected to work but are not
# tried here.
if(MSVC)
  add_compile_options(/W4)
  # fopen, getcwd and snprintf are used as the C library has them.
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS _CRT_NONSTDC_NO_WARNINGS)
  if(DEMOS_WERROR)
    add_compile_options(/WX)
  endif()
  if(DEMOS_SANITIZE)
    add_compile_options(/fsanitize=address)
  endif()
  # Each .exe must run on a clean Windows: the C runtime linked in.
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
else()
  add_compile_options(-Wall -Wextra)
  if(DEMOS_WERROR)
    add_compile_options(-Werror)
  endif()
  if(DEMOS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(WIN32)
    # Each .exe must run on a clean Windows: no runtime DLLs beside it.
    add_link_options(-static -static-libgcc -static-libstdc++)
  endif()
endif()
