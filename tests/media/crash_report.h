#pragma once
// The sound tests talk to PulseAudio and GStreamer threads that outlive a test; a crash among them, rare
// and only on a busy machine, would otherwise leave nothing but "Segmentation fault" in the log. Installed
// at the start of a test program, this prints the crashing thread's stack to stderr first.
namespace tarvel::test {

void InstallCrashReport();

}  // namespace tarvel::test
