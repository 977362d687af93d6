# The scale benchmark and the two start-up children it times: the program
# with its windows, and a window with a label as the floor. The one-shot run
# makes a data folder of 2,000 projects, not of 100,000.
add_executable(scale_bare_window scale_bare_window.cpp scale_probe.cpp)
target_link_libraries(scale_bare_window PRIVATE Qt6::Widgets kelvarin_options)
add_executable(scale_kelvarin_window scale_kelvarin_window.cpp scale_probe.cpp)
target_link_libraries(scale_kelvarin_window PRIVATE kelvarin_app)
kelvarin_add_benchmark(bench_scale
  SOURCES bench_scale.cpp bench_ratios.cpp scale_data.cpp scale_probe.cpp
  LIBS kelvarin_app Qt6::Test
  ENVIRONMENT KELVARIN_BENCH_SCALE_PROJECTS=2000)
add_dependencies(bench_scale scale_bare_window scale_kelvarin_window)
