chi
chs 313
end
