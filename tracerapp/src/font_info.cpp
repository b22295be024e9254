// The font-information defaults the application object starts with: the values of the
// font-information wizard's pages and of the TrueType step.
#include "ostrel.h"

void ostrel::SetFontInfoDefaults(FontInfoDefaults& d) {
  KFMFontInfo& f = d.info;
  KFMConversionParams& c = d.conversion;
  // Macintosh entries.
  f.FondID = 2000;
  f.FondName = "";
  f.MacFileName = "";
  f.FondAscender = 11250;
  f.FondDescender = -3750;
  f.FondLeading = 3000;
  // Common header.
  f.FontName = "";
  f.Version = "001.005";
  f.Copyright = kMakerNotice;
  f.Bodysize = 15000;
  f.UnderlinePosition = -2000;
  f.UnderlineThickness = 800;
  f.SubScript = 0;
  f.SuperScript = 6000;
  f.SubScriptSize = 9000;
  f.SuperScriptSize = 9000;
  f.StrikeOutOffset = 4000;
  f.StrikeOutWidth = 800;
  f.IsFixedPitch = 0;
  c.CurveTolerance = 25.0f;  // Max Deviation
  f.MacStyle = 0;
  f.PCWeight = 4;  // "normal", the fourth of the list
  // Naming table and horizontal header.
  f.FontFamilyName = "";
  f.TrueTypeID = "0001";
  d.jpnFamilyName = d.jpnSubfamilyName = d.jpnTrueTypeID = d.jpnVersion = d.jpnCopyright = "";
  f.AscenderHHEA = 11250;
  f.DescenderHHEA = -3750;
  f.LineGapHHEA = 0;
  f.SubfamilyName = "Regular";
  // OS/2 table.
  f.TypoAscender = 11250;
  f.TypoDescender = -3750;
  f.TypoLineGap = 0;
  f.WinAscent = 11250;
  f.WinDescent = 3750;
  f.SuperscriptXSize = 15000;
  f.SubscriptXSize = 15000;
  f.VendID = kVendorCode;
  f.FirstCharIndex = 0;
  f.WidthClass = 5;  // "Medium (normal)", the fifth of the list
  f.FamilyClass[0] = f.FamilyClass[1] = 0;
  for (int& p : f.Panose) p = 0;
  // TrueType metrics.
  c.TTRasterSize = 2048;
  c.DropoutPpem = 36;
  c.SingleWidthVertical = c.SingleWidthHorizontal = 0.0f;
  c.SingleWidthCutInVertical = c.SingleWidthCutInHorizontal = 0.75f;
  c.MinBlackDistVertical = c.MinBlackDistHorizontal = 1;
  // Spacing table.
  c.StemTolerance = 10.0f;
  c.MinLineStemLength = 500.0f;
  c.IgnoreBaselines = 0;
  d.message = "";
  c.KerningLimit = 1000.0f;
  c.SpacingTableNumber = 0;
  // TrueType step.
  d.ttFontName = "";
  d.chaFile = "";
  d.fileNameAsFontName = 0;
}
