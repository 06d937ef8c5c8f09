# The browser build (Emscripten toolchain, the `web` preset; scripts/web-build.sh sets it up): the same
# libraries as the desktop build, built for WebAssembly from Debian's sources by scripts/web-libs.sh into
# BRITTLE_WEB_LIBS, given the target names the desktop build finds them by; the header-only ones come from
# Debian's packages. OpenGL is WebGL 2, reached through the GLES 3 headers (platform/web/compat stands in
# for libepoxy). The content is the native build's (BRITTLE_WEB_CONTENT: its tools run on this machine),
# packed into the download.
set(BRITTLE_WEB_LIBS "" CACHE PATH "prefix of the WebAssembly libraries (scripts/web-libs.sh)")
set(BRITTLE_WEB_CONTENT "" CACHE PATH "the native build's content folder, packed into the download")
if(NOT EXISTS ${BRITTLE_WEB_LIBS}/lib/libSDL2.a OR NOT EXISTS ${BRITTLE_WEB_CONTENT}/resources)
  message(FATAL_ERROR "the browser build needs its libraries and the native content: run scripts/web-build.sh")
endif()

# The compile flags every object shares: C++ exceptions are caught (the game catches format errors).
# Coroutines come from <experimental/coroutine> here (platform/web/compat/coroutine), which this clang warns
# about; a routine handing over to the next one is a tail call, which WebAssembly has as a feature of its own
# (every browser of the last years has it). Only those required tail calls are made: this clang's optional
# ones free the caller's stack before the callee has read the copies of arguments passed by value (a tap's
# ray arrived with its origin overwritten), so they are turned off.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fexceptions -mtail-call)

function(brittle_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs ${BRITTLE_WEB_LIBS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

set(inc ${BRITTLE_WEB_LIBS}/include)
brittle_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES ${inc}/SDL2 ${inc})
brittle_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a
  INCLUDES ${inc}/SDL2 ${inc})
brittle_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES ${inc}/bullet)
brittle_web_library(PkgConfig::FREETYPE LIBS libfreetype.a INCLUDES ${inc}/freetype2)
brittle_web_library(PkgConfig::HARFBUZZ LIBS libharfbuzz.a INCLUDES ${inc}/harfbuzz)
# Debian's libunibreak source cannot be had from this archive's mirror (its tarballs are missing), so the
# browser build breaks lines by the engine's own rules, which agree with it on every string of the game
# (TextLayout::SimpleBreaks and its test).
brittle_web_library(PkgConfig::UNIBREAK DEFINES BRITTLE_NO_UNIBREAK)
brittle_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${inc})
brittle_web_library(PkgConfig::EPOXY)
# Stand-ins for what this toolchain lacks (<epoxy/gl.h>, <coroutine>), for every target of the build.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)

# Header-only libraries from Debian, each through a folder that holds only it (never all of /usr/include,
# whose C library headers are not the browser's).
set(BRITTLE_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
foreach(dir nlohmann glm fmt)
  file(MAKE_DIRECTORY ${BRITTLE_WEB_HEADERS}/${dir})
  file(CREATE_LINK /usr/include/${dir} ${BRITTLE_WEB_HEADERS}/${dir}/${dir} SYMBOLIC)
endforeach()
brittle_web_library(nlohmann_json::nlohmann_json INCLUDES ${BRITTLE_WEB_HEADERS}/nlohmann)
brittle_web_library(glm::glm INCLUDES ${BRITTLE_WEB_HEADERS}/glm)
brittle_web_library(fmt::fmt INCLUDES ${BRITTLE_WEB_HEADERS}/fmt DEFINES FMT_HEADER_ONLY)
brittle_web_library(Threads::Threads)

# What a server must serve, and nothing else, in one folder: the page, its script, WebAssembly and content, the
# web app's manifest and icons, its service worker (web/site.mjs writes it with this build's version), and each
# compressible file beside its precompressed .br and .gz.
set(BRITTLE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
find_program(BRITTLE_NODE node REQUIRED)
find_program(BRITTLE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # Debian's, with fontTools
include(cmake/Icon.cmake)

# What only the page's program needs: WebGL 2, a file system kept in IndexedDB, the page's side (pre.js,
# library.js), the content made small for the download (web/content.py) packed as brittle.data (the page
# keeps it in JavaScript memory, outside the WebAssembly heap), and the memory.
#
# The memory: the page's WebAssembly heap never shrinks, and growing it copies it whole (a phone may refuse
# that), so it starts at what a long session needs: 40 MiB. The allocator's top (with the static data and
# the stack below it) was 27.6 MiB after 10 levels and 29.5 MiB after 30 (bench/web/heap.mjs prints it); the
# glyph atlas may take up to 7 MiB more in other languages. It may still grow beyond 40 MiB. The stack is
# 1 MiB: the deepest the game went in those runs was 0.11 MiB (emscripten's default is 5 MiB).
function(brittle_web_program target)
  set(content ${CMAKE_BINARY_DIR}/content)
  file(GLOB_RECURSE native CONFIGURE_DEPENDS ${BRITTLE_WEB_CONTENT}/*)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content.stamp
    COMMAND ${BRITTLE_PYTHON} ${PROJECT_SOURCE_DIR}/web/content.py ${BRITTLE_WEB_CONTENT} ${content}
            ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content.stamp
    DEPENDS ${native} ${PROJECT_SOURCE_DIR}/web/content.py ${GAME_SOURCES} ${CONTENT_SOURCES}
    COMMENT "The browser's content: Ogg Vorbis sounds, fonts cut to the game's texts" VERBATIM)
  add_custom_target(${target}_web_content DEPENDS ${CMAKE_BINARY_DIR}/content.stamp)
  add_dependencies(${target} ${target}_web_content)

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BRITTLE_WEB_SITE})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=41943040 -sTOTAL_STACK=1048576
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_brittle_ui_rect,_brittle_device_language,_brittle_history_back,_brittle_analytics_answered,_brittle_analytics_beacon,_brittle_heap_stats
    # What SDL2's JavaScript calls (emscripten's own SDL port adds these too); in a file, as their names
    # start with a dollar sign.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.json
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/library.js"
    "SHELL:--preload-file ${content}@/content")
  # A changed content file packs the download again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js
    ${PROJECT_SOURCE_DIR}/web/library.js ${CMAKE_BINARY_DIR}/content.stamp)

  # The page of our own beside the program, the manifest and its icons; then the service worker and the
  # precompressed files, whenever anything of the folder changed.
  set(icons ${BRITTLE_WEB_SITE}/icon-192.png ${BRITTLE_WEB_SITE}/icon-512.png
            ${BRITTLE_WEB_SITE}/icon-maskable-512.png)
  brittle_icon(${BRITTLE_WEB_SITE}/icon-192.png 192)
  brittle_icon(${BRITTLE_WEB_SITE}/icon-512.png 512)
  brittle_icon(${BRITTLE_WEB_SITE}/icon-maskable-512.png 512 MASKABLE)
  add_custom_command(OUTPUT ${BRITTLE_WEB_SITE}/sw.js
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html
            ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${BRITTLE_WEB_SITE}/
    COMMAND ${BRITTLE_NODE} ${PROJECT_SOURCE_DIR}/web/site.mjs ${BRITTLE_WEB_SITE} ${PROJECT_SOURCE_DIR}/web/sw.js
    DEPENDS ${target} ${icons} ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
            ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/web/site.mjs
    COMMENT "The site to publish: ${BRITTLE_WEB_SITE}" VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${BRITTLE_WEB_SITE}/sw.js)
endfunction()
