chi
chs 140,216,228
end
