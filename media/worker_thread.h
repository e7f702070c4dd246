#pragma once
// The sound's players live on a thread of their own, so that no call of the game waits for a device or
// the network. A worker object is moved to its thread at the start and shut down on it at the end.
#include <QMetaObject>
#include <QThread>

namespace tarvel {

template <typename Worker>
void StartWorkerThread(Worker* worker, QThread& thread, const char* name) {
  worker->moveToThread(&thread);
  thread.setObjectName(name);
  thread.start();
}

// Shuts the worker down on its own thread (its players are that thread's objects), then ends the thread.
template <typename Worker>
void StopWorkerThread(Worker*& worker, QThread& thread) {
  if (!worker) return;
  QMetaObject::invokeMethod(
      worker, [w = worker] { w->Shutdown(); }, Qt::BlockingQueuedConnection);
  thread.quit();
  thread.wait();
  delete worker;
  worker = nullptr;
}

}  // namespace tarvel
