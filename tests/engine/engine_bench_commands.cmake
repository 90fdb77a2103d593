# Runs engine_bench on a command script and checks its report: a bestmove
# line per search, the mate found, "(none)" without a legal move, an error
# line for each bad command, castling rights that the standard moves cannot
# play left out (a search on one, and no e1-c1 past a checking rook), and the
# closing node lines.
execute_process(COMMAND ${BENCH} - INPUT_FILE ${COMMANDS} OUTPUT_VARIABLE out
                ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "engine_bench failed with ${rc}")
endif()
foreach(expected
    "\nbestmove a1a8\n"
    "\nError: Bad FEN \"nonsense \": unknown placement character 'o'\n"
    "\nbestmove \\(none\\)\n"
    "\nError: Unknown command: flip\n"
    "\nError: Illegal move e2e5 in rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
    "\nNodes searched: 20\n"
    "\nNodes searched: 8902\n"
    "\nNodes searched: 8\n"
    "\nNodes: [0-9]+\nNodes/second: [0-9]+\n$")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "engine_bench output lacks ${expected}:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\nbestmove " lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected three bestmove lines, found ${count}")
endif()
