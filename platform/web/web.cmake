# The web build (emcmake cmake): the core suites run under node, and the page with its static site in site/.
# Included from the top-level CMakeLists.txt after the core library; no SDL here.

# Emscripten's default runner gives node a flag that node 20 refuses, and node's own fetch confuses the loader.
find_program(EE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${EE_NODE};--no-experimental-fetch")

if(EE_TESTS)
  enable_testing()
  include(GoogleTest)
  # GoogleTest from Debian's sources, built with emscripten like the rest.
  set(EE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${EE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)

  add_library(eedriverlib STATIC ${EE_DRIVER_SOURCES})
  target_link_libraries(eedriverlib PUBLIC eecore)
  target_compile_definitions(eedriverlib PUBLIC EE_PICTURE_DIR="${CMAKE_SOURCE_DIR}/assets/pictures")

  # Every suite that does not need SDL.
  file(GLOB EE_TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
  foreach(src ${EE_TEST_SOURCES})
    file(READ ${src} text)
    if(text MATCHES "#include [<\"](platform/sdl/|SDL)")
      continue()
    endif()
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE eedriverlib gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE EE_BUILD_DIR="${CMAKE_BINARY_DIR}" EE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               EE_VERSION="${PROJECT_VERSION}")
    # The tests read the pictures from the real file system.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endforeach()
  file(GLOB EE_SOAK_SOURCES CONFIGURE_DEPENDS tests/soak/*.cpp)
  if(TARGET soak_test)
    target_sources(soak_test PRIVATE ${EE_SOAK_SOURCES})
  endif()
endif()

# The page: the program's entry in app/ over the browser backend. It carries the driver too, so that a browser test
# can run a driver script through the real page.
set(EE_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(EE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The core as small as it can be made file by file (-Oz: about 14 KB gzipped less than -Os). Optimising across the
# whole program at link time (-flto) takes 30 KB more off, but with it the message a bad link opens traps in the
# page (most likely its modal wait then crosses code that Asyncify did not rewrite).
target_compile_options(eecore PRIVATE -Oz)
add_executable(eetoolbox-web app/web_main.cpp ${EE_WEB_DIR}/main.cpp ${EE_WEB_DIR}/page.cpp ${EE_DRIVER_SOURCES})
target_compile_definitions(eetoolbox-web PRIVATE EE_PICTURE_DIR="/pictures")
target_link_libraries(eetoolbox-web PRIVATE eecore)
target_compile_options(eetoolbox-web PRIVATE -Oz)
# Asyncify lets a modal dialog wait for the learner inside the frame that asked, as on the desktop. Only the code
# that can be on the stack meanwhile (the page's frame, the World and the elements' callbacks, which live in the
# tools' and the shell's namespaces) is rewritten for it: the whole program would be 30 % larger.
target_link_options(eetoolbox-web PRIVATE
  -Oz -sMODULARIZE=1 -sEXPORT_NAME=createToolbox -sENVIRONMENT=web -sINVOKE_RUN=0 -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['ee_js_wait_frame']" "-sASYNCIFY_ONLY=@${EE_WEB_DIR}/asyncify-only.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  --js-library ${EE_WEB_DIR}/library.js
  --preload-file ${CMAKE_SOURCE_DIR}/assets/pictures@/pictures)
set_target_properties(eetoolbox-web PROPERTIES OUTPUT_NAME eetoolbox RUNTIME_OUTPUT_DIRECTORY ${EE_SITE_DIR}
                                               LINK_DEPENDS "${EE_WEB_DIR}/library.js;${EE_WEB_DIR}/asyncify-only.json")

# The static files beside it: page, script, fonts subset to what the program can show, manifest, icon, service
# worker and the benchmark page. The npm packages come from `make web` (EE_NPM_DIR).
set(EE_NPM_DIR "${CMAKE_BINARY_DIR}/npm" CACHE PATH "Where make web installed the npm packages")
file(GLOB EE_WEB_STATIC CONFIGURE_DEPENDS ${EE_WEB_DIR}/site/*)
file(GLOB EE_WEB_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.svg)
# Written again whenever the core or any of the page's files changes; sw.js is written last.
add_custom_command(OUTPUT ${EE_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${EE_NPM_DIR}/node_modules
          ${EE_NODE} ${EE_WEB_DIR}/make-site.cjs ${EE_WEB_DIR}/site ${EE_FONT_DIR} ${EE_SITE_DIR} ${CMAKE_SOURCE_DIR}
  DEPENDS eetoolbox-web $<TARGET_FILE:eetoolbox-web> ${EE_WEB_STATIC} ${EE_WEB_DIR}/make-site.cjs ${EE_WEB_PICTURES}
  COMMENT "Writing the static site")
add_custom_target(eetoolbox-site ALL DEPENDS ${EE_SITE_DIR}/sw.js)
