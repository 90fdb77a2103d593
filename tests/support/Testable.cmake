# A static twin of the game library, built from the same sources: the shared
# library exports little, and the tests and tools reach inside it.
if(NOT TARGET velkorchess_testable)
  get_target_property(_game_sources velkorchess SOURCES)
  get_target_property(_game_includes velkorchess INCLUDE_DIRECTORIES)
  get_target_property(_game_links velkorchess LINK_LIBRARIES)
  add_library(velkorchess_testable STATIC ${_game_sources})
  target_include_directories(velkorchess_testable PUBLIC ${_game_includes})
  target_link_libraries(velkorchess_testable PUBLIC ${_game_links})
endif()
