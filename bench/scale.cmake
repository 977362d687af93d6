# The scale benchmark and the two start-up children it times: the program
# with its windows, and an empty window as the baseline.
add_executable(scale_bare_window scale_bare_window.cpp scale_probe.cpp)
target_link_libraries(scale_bare_window PRIVATE Qt6::Widgets kelvarin_options)
add_executable(scale_kelvarin_window scale_kelvarin_window.cpp scale_probe.cpp)
target_link_libraries(scale_kelvarin_window PRIVATE kelvarin_app)
kelvarin_add_benchmark(bench_scale SOURCES bench_scale.cpp scale_data.cpp scale_probe.cpp
  LIBS kelvarin_app Qt6::Test)
add_dependencies(bench_scale scale_bare_window scale_kelvarin_window)
