// The files of the metrics editors' benchmarks: a layout table of a line of 60
// characters (numbers first to first + 59 named "g<number>", codes 33 to 92) and a
// feature file of 2,000 class lines and 5,000 pairs, with a pair for each neighbour of
// that line.
#pragma once
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>

#include "afx_dialog.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"
#include "raster_dc.h"

namespace metrics_bench {

inline void WriteLineChaTable(const std::string& path, int first) {
  std::ofstream cha(path);
  cha << "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNumLat1\n";
  for (int i = 0; i < 60; ++i) cha << first + i << ";g" << first + i << ";" << 33 + i << "\n";
  cha << "Endtable;;\n";
}

inline void WriteFeatureFile(const std::string& path, int first) {
  std::ofstream out(path);
  for (int i = 0; i < 2000; ++i) out << "@c" << i << " = [g" << first + i % 60 << " x" << i << "];\n";
  out << "feature kern {\n";
  for (int i = 0; i < 5000; ++i) out << "  pos x" << i << " y" << i << " -" << i % 90 << ";\n";
  for (int i = 0; i < 59; ++i) out << "  pos g" << first + i << " g" << first + 1 + i << " -" << i << ";\n";
  out << "} kern;\n";
}

// The line's text: codes 33 to 92.
inline std::string LineText() {
  std::string text;
  for (int i = 0; i < 60; ++i) text.push_back(static_cast<char>(33 + i));
  return text;
}

// The window's line at 256 points with the feature file opened, drawn whole in every
// iteration; the kerning file is then let go without its question.
inline void TimeLineWithFeatureFile(benchmark::State& state, MetricsFrmWnd* frame, const std::string& fea, int first) {
  MetricsMain* display = frame->m_pMetricsView;
  WriteFeatureFile(fea, first);
  display->OpenFeatureFile(fea);
  frame->m_pInputView->m_bFeatureOpen = 1;
  frame->m_pInputView->m_cbSize.SelectString(-1, "256");
  frame->m_strText = LineText().c_str();
  CRasterDC dc(12000, 700);
  for (auto _ : state) display->PaintNow(&dc);
  state.counters["pairs"] = display->m_kerning.PairCount();
  display->m_kerning.m_nFileKind = -1;
}

// The Metrics Table's command in every iteration, the dialog ended as soon as it shows
// its filled list.
inline void TimeMetricsTable(benchmark::State& state, const std::function<void()>& command) {
  int rows = 0;
  auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    rows = static_cast<CMetricsTableDlg&>(d).m_listMetrics.GetItemCount();
    d.OnCancel();
  });
  for (auto _ : state) command();
  platform::SetModalDialogHook(previous);
  state.counters["rows"] = rows;
}

}  // namespace metrics_bench
