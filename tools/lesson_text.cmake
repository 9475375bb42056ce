# Until the lesson text tool exists, the program's lesson file is the tests'
# small fixture, so that the program starts.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tikoda.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/fixtures/small-tikoda.txt ${CMAKE_BINARY_DIR}/tikoda.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/small-tikoda.txt)
add_custom_target(lesson-text ALL DEPENDS ${CMAKE_BINARY_DIR}/tikoda.txt)
