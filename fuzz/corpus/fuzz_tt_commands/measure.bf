chi
chg 101,126
chg 304,326
chg 1701,1794
end
