# The browser build of `pawtown` (configured by tools/web/build with emscripten): the page, its
# script and WebAssembly, and the game's assets packed beside them. Included by app/ when
# compiling for WebAssembly only.
set(PAWTOWN_WEB_DIR ${PAWTOWN_ROOT}/platform/web)
option(PAWTOWN_WEB_TEST "Also build pawtown-test, which lets the page's script read the game's state" ON)

set(pt_fonts /usr/share/fonts/truetype/dejavu)
# SHELL: keeps each option with its value (CMake would merge repeated options).
set(pt_web_link_options
    -sUSE_PTHREADS=1
    # The scene loader and the navigation builder start threads; workers are made up front
    # because a browser creates them only between frames.
    -sPTHREAD_POOL_SIZE=8
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=268435456
    -sMAX_WEBGL_VERSION=2
    -sMIN_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0
    # Debian packages no HTML minifier; the page is small anyway.
    -sMINIFY_HTML=0
    # Library functions SDL's audio calls from its JavaScript (resuming sound on the first touch)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PAWTOWN_WEB_DIR}/library-functions.json
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    -lidbfs.js
    "SHELL:--pre-js ${PAWTOWN_WEB_DIR}/pre.js"
    "SHELL:--shell-file ${PAWTOWN_WEB_DIR}/shell.html"
    "SHELL:--preload-file ${PAWTOWN_ROOT}/assets@/assets"
    # The UI's fonts, from Debian's fonts-dejavu-core, where the game looks for them.
    "SHELL:--preload-file ${pt_fonts}/DejaVuSans.ttf@${pt_fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${pt_fonts}/DejaVuSans-Bold.ttf@${pt_fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--exclude-file *.py")

function(pt_web_program target)
  target_link_options(${target} PRIVATE ${pt_web_link_options})
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS
                        "${PAWTOWN_WEB_DIR}/pre.js;${PAWTOWN_WEB_DIR}/shell.html")
endfunction()

pt_web_program(pawtown)

if(PAWTOWN_WEB_TEST)
  # The same game with the page hooks the browser test uses (pawtown_state_json, pawtown_input).
  add_executable(pawtown-test ${PAWTOWN_ROOT}/app/main.cpp ${PAWTOWN_ROOT}/app/WebTestHooks.cpp)
  pt_apply_options(pawtown-test)
  target_compile_definitions(pawtown-test PRIVATE PAWTOWN_WEB_TEST=1)
  pt_link(pawtown-test pt_app pt_game pt_engine pt_packages)
  pt_web_program(pawtown-test)
  target_link_options(pawtown-test PRIVATE
                      -sEXPORTED_FUNCTIONS=_main,_pawtown_state_json,_pawtown_input,_pawtown_add_coins,_pawtown_select_dog,_pawtown_fetch,_pawtown_fetch_state,_pawtown_fetch_release)
  set_target_properties(pawtown-test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
