# The browser build's dependencies (script/web passes this file as CMAKE_PROJECT_TOP_LEVEL_INCLUDES).
#
# The project's CMake lists ask for their libraries with find_package and pkg_check_modules, as on
# the desktop. Here a dependency provider answers each of them with what the browser build uses
# instead, so the lists need no browser branches:
#   glm, nlohmann_json, TinyGLTF, stb  Debian's headers (linked one by one into a folder of this
#                                     build, since /usr/include itself would bring the desktop's C
#                                     library headers); tinygltf's implementation compiles in the
#                                     one source file that includes it (M3D_TINYGLTF_IMPLEMENTATION),
#                                     stb's in StbImplementations.cpp
#   epoxy                             cmake/web/include: the ES 3.0 header WebGL2 is reached through
#   OpenAL                            emscripten's OpenAL on the browser's audio (-lopenal)
#   Bullet                            M3D_WEB_BULLET: Bullet built by script/web from Debian's source
# Anything else is left to CMake's own search, which finds only emscripten's libraries.
cmake_minimum_required(VERSION 3.24)

set(M3D_WEB_BULLET "" CACHE PATH "Bullet's cache folder made by script/web (src/ and build/ inside)")
set(m3d_web_headers ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${m3d_web_headers})
foreach(entry glm nlohmann tiny_gltf.h stb)
  if(NOT EXISTS ${m3d_web_headers}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${m3d_web_headers}/${entry} SYMBOLIC)
  endif()
endforeach()

# m3d_web_interface(TARGET INCLUDES... ): an interface target of header folders, seen project-wide.
function(m3d_web_interface target)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
  endif()
endfunction()

# pkg_check_modules(PREFIX [REQUIRED] [IMPORTED_TARGET] MODULE): the two modules the project asks
# pkg-config for, as PkgConfig::PREFIX.
function(pkg_check_modules prefix)
  list(REMOVE_ITEM ARGN REQUIRED QUIET IMPORTED_TARGET GLOBAL)
  if(ARGN STREQUAL "stb")
    if(NOT TARGET m3d_web_stb)
      add_library(m3d_web_stb STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StbImplementations.cpp)
      target_include_directories(m3d_web_stb SYSTEM PRIVATE ${m3d_web_headers}/stb)
      target_compile_options(m3d_web_stb PRIVATE -w)
    endif()
    m3d_web_interface(PkgConfig::${prefix} ${m3d_web_headers}/stb)
    set_target_properties(PkgConfig::${prefix} PROPERTIES INTERFACE_LINK_LIBRARIES m3d_web_stb)
  elseif(ARGN STREQUAL "epoxy")
    m3d_web_interface(PkgConfig::${prefix} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/include)
  else()
    message(FATAL_ERROR "The browser build has no ${ARGN} (cmake/web/Dependencies.cmake)")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()

macro(m3d_web_find_package method package)
  if("${package}" STREQUAL "glm")
    m3d_web_interface(glm::glm ${m3d_web_headers})
    set(glm_FOUND TRUE)
  elseif("${package}" STREQUAL "nlohmann_json")
    m3d_web_interface(nlohmann_json::nlohmann_json ${m3d_web_headers})
    set(nlohmann_json_FOUND TRUE)
  elseif("${package}" STREQUAL "TinyGLTF")
    m3d_web_interface(TinyGLTF::TinyGLTF ${m3d_web_headers})
    set_target_properties(TinyGLTF::TinyGLTF PROPERTIES INTERFACE_COMPILE_DEFINITIONS M3D_TINYGLTF_IMPLEMENTATION)
    set(TinyGLTF_FOUND TRUE)
  elseif("${package}" STREQUAL "PkgConfig")
    set(PkgConfig_FOUND TRUE)
  elseif("${package}" STREQUAL "OpenAL")
    if(NOT TARGET OpenAL::OpenAL)
      add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
      set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
    endif()
    set(OpenAL_FOUND TRUE)
  elseif("${package}" STREQUAL "Bullet")
    if(NOT EXISTS "${M3D_WEB_BULLET}/build/src/BulletDynamics/libBulletDynamics.a")
      message(FATAL_ERROR "No Bullet for the browser in M3D_WEB_BULLET (\"${M3D_WEB_BULLET}\"): script/web builds it")
    endif()
    set(BULLET_INCLUDE_DIRS ${M3D_WEB_BULLET}/src/src)
    set(BULLET_LIBRARIES
        ${M3D_WEB_BULLET}/build/src/BulletDynamics/libBulletDynamics.a
        ${M3D_WEB_BULLET}/build/src/BulletCollision/libBulletCollision.a
        ${M3D_WEB_BULLET}/build/src/LinearMath/libLinearMath.a)
    set(Bullet_FOUND TRUE)
  elseif("${package}" STREQUAL "SDL2")
    message(FATAL_ERROR "The browser build has no SDL: engine/platform uses its browser backend there")
  else()
    find_package(${package} BYPASS_PROVIDER ${ARGN})
  endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER m3d_web_find_package SUPPORTED_METHODS FIND_PACKAGE)
