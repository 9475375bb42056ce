# The lesson file tikoda.txt is made at build time from the readable source
# text/lessons.he.txt (UTF-8, reading order) and the layout table
# tools/line_layout.tsv by ct-lesson-text, which puts every line into display
# order (FriBidi) and code page 862 (iconv) and refuses lines that would not
# show as written. The build fails on a refusal.
add_executable(ct-lesson-text tools/lesson_text_tool.cpp platform/file_read.cpp)
target_include_directories(ct-lesson-text PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ct-lesson-text PRIVATE PkgConfig::FRIBIDI ct_warnings)
set_target_properties(ct-lesson-text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tikoda.txt
  COMMAND ct-lesson-text text/lessons.he.txt tools/line_layout.tsv ${CMAKE_BINARY_DIR}/tikoda.txt
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ct-lesson-text ${CMAKE_SOURCE_DIR}/text/lessons.he.txt ${CMAKE_SOURCE_DIR}/tools/line_layout.tsv
  COMMENT "Writing tikoda.txt from text/lessons.he.txt"
  VERBATIM)
add_custom_target(lesson-text ALL DEPENDS ${CMAKE_BINARY_DIR}/tikoda.txt)

# The tool's workings as a library (tools/lesson_text_tool.h), for its tests
# and the fuzz target of its input.
add_library(ct_lesson_tool_lib STATIC tools/lesson_text_tool.cpp platform/file_read.cpp)
target_compile_definitions(ct_lesson_tool_lib PRIVATE CT_LESSON_TOOL_NO_MAIN)
target_include_directories(ct_lesson_tool_lib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ct_lesson_tool_lib PUBLIC PkgConfig::FRIBIDI PRIVATE ct_warnings)
