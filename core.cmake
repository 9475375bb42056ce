# What the native build (CMakeLists.txt) and the web build
# (platform/web/CMakeLists.txt) share: the program's core, everything but the
# hosts, and the warnings every target of the project is built with.
# CT_TOP is the project's top folder.

option(CT_WERROR "Treat warnings as errors" OFF)

file(GLOB CT_CORE_SOURCES CONFIGURE_DEPENDS
  ${CT_TOP}/platform/*.cpp ${CT_TOP}/kit/*.cpp ${CT_TOP}/vectext/*.cpp ${CT_TOP}/clock/*.cpp
  ${CT_TOP}/store/*.cpp ${CT_TOP}/lessons/*.cpp ${CT_TOP}/shell/*.cpp)

# Linked PRIVATE by each target: its compile flags, no code.
add_library(ct_warnings INTERFACE)
target_compile_options(ct_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 warns falsely about std::string assignments at -O2 (its bug 105329).
  target_compile_options(ct_warnings INTERFACE -Wno-restrict)
endif()
if(CT_WERROR)
  target_compile_options(ct_warnings INTERFACE -Werror)
endif()
