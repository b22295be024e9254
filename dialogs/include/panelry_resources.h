// The resources of the dialog layer that every program using it carries in its own
// tables: the message strings 13001 to 13061 and the dialog template 12010. A program
// registers them with its string table and templates at start-up.
#pragma once
#include <utility>
#include <string>
#include <vector>

#include "afx_dialog.h"

// Control ids of the "Result Listing" dialog.
enum : int { IDC_LOG_SAVE = 11140, IDC_LOG_PRINT = 11141, IDC_LOG_VIEW = 11142, IDC_LOG_LIST = 11143 };
constexpr UINT IDD_RESULT_LISTING = 12010;

const std::vector<std::pair<UINT, std::string>>& PanelryStrings();
const std::vector<DialogTemplate>& PanelryDialogTemplates();
// Registers both with the program's tables.
void PanelryRegisterResources();
