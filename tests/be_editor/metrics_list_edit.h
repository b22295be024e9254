// The Metrics Table's list as its edit in place ends: the text typed into a cell goes
// to the list (the end of the edit that the list's owner hands back to it).
#pragma once
#include <string>

#include "metrics_table_dlg.h"

namespace metrics_list {
inline void TypeIntoCell(CListViewEx& list, int row, int column, std::string text) {
  NMLVDISPINFO info{};
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = text.data();
  LRESULT result = 0;
  list.OnEndLabelEdit(&info, &result);
}
}  // namespace metrics_list
