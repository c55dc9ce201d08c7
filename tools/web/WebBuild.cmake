# The browser build's side of CMakeLists.txt: libraries from tools/web/deps.sh's prefix instead of
# the host's packages (whose include folders would bring host headers into every compile), and
# the page around the program.

set(BLOCKBOW_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly libraries (tools/web/deps.sh prints it)")
if(NOT EXISTS "${BLOCKBOW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BLOCKBOW_WEB_PREFIX must name the prefix that tools/web/deps.sh built "
                      "(got '${BLOCKBOW_WEB_PREFIX}'); ./scripts/web.sh sets it")
endif()
set(BLOCKBOW_TESTS OFF CACHE BOOL "" FORCE)
set(BLOCKBOW_BENCH OFF CACHE BOOL "" FORCE)

set(P "${BLOCKBOW_WEB_PREFIX}")
add_library(blockbow_web_deps INTERFACE)
target_include_directories(blockbow_web_deps SYSTEM INTERFACE
  "${P}/include" "${P}/include/SDL2" "${P}/include/bullet" "${P}/include/recastnavigation")
target_link_libraries(blockbow_web_deps INTERFACE
  "${P}/lib/libSDL2.a" "${P}/lib/libBulletDynamics.a" "${P}/lib/libBulletCollision.a"
  "${P}/lib/libLinearMath.a" "${P}/lib/libDetourCrowd.a" "${P}/lib/libDetour.a"
  "${P}/lib/libRecast.a" "${P}/lib/libsqlite3.a")
# -sUSE_SDL=0 keeps emscripten's own SDL headers off the include path.
target_compile_options(blockbow_web_deps INTERFACE -fwasm-exceptions -sUSE_SDL=0)
target_link_options(blockbow_web_deps INTERFACE -fwasm-exceptions -sUSE_SDL=0)
set(BLOCKBOW_DEPENDENCIES blockbow_web_deps)
set(BLOCKBOW_DEPENDENCY_INCLUDES "")
# This clang warns that the coroutine types are spelt std::experimental (platform/core/Coro.h
# is the one place that spells them).
list(APPEND BLOCKBOW_WARNINGS -Wno-deprecated-experimental-coroutine)

# The page: index.html from the shell, the program, and its data (assets and fonts) preloaded
# into the virtual file system.
function(blockbow_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/src/platform/web")
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSansMono.ttf@${fonts}/DejaVuSansMono.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSansMono-Bold.ttf@${fonts}/DejaVuSansMono-Bold.ttf"
    -sMINIFY_HTML=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -lidbfs.js
    # SDL's audio resumes the browser's audio context on the first touch or key through these;
    # in a file because a "$" does not survive the build tool's shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    "-sEXPORTED_FUNCTIONS=_main,_blockbow_web_pause,_blockbow_saved_int,_blockbow_scene,_blockbow_ui_point,_blockbow_ui_text,_blockbow_render_scale"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/shell.html" "${web}/pre.js")
endfunction()
