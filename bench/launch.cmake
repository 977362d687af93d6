# The launch benchmark and the child program it starts in place of DOSBox.
add_executable(kelvarin_exit_stamp exit_stamp.cpp)
target_link_libraries(kelvarin_exit_stamp PRIVATE kelvarin_options)
kelvarin_add_benchmark(bench_launch SOURCES bench_launch.cpp qt_benchmark_main.cpp
  LIBS kelvarin_launcher)
target_compile_definitions(bench_launch PRIVATE
  KELVARIN_EXIT_STAMP="$<TARGET_FILE:kelvarin_exit_stamp>")
add_dependencies(bench_launch kelvarin_exit_stamp)
kelvarin_add_benchmark(bench_start SOURCES bench_start.cpp qt_benchmark_main.cpp
  LIBS kelvarin_session)
target_compile_definitions(bench_start PRIVATE
  KELVARIN_EXIT_STAMP="$<TARGET_FILE:kelvarin_exit_stamp>")
add_dependencies(bench_start kelvarin_exit_stamp)
