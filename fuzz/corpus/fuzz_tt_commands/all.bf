chi
cha
end
